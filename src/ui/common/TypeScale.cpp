/*
 * Makes the one font table on first use and shares it.
 */
#include "ui/common/TypeScale.h"

namespace ui {

const TypeScale& type() {
    static const TypeScale scale;
    return scale;
}

}  // namespace ui
