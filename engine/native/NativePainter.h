#pragma once

// Private to the engine: draws native fields and the alert on screen the way a phone shows them,
// for headless shots (the window runtime uses real Qt widgets instead).
#include <QPainter>

#include "engine/system/Device.h"

namespace engine::native {

void paintFields(QPainter& painter, const Device& device);
void paintAlert(QPainter& painter, const Device& device);

}  // namespace engine::native
