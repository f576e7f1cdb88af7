/*
 * Decides from an order's status number and the site's mode what the progress tab may offer. The
 * functions keep no state between calls, and nextStep relies on statusButtonLabel to tell whether
 * there is a step at all, so button and action follow the same range.
 */
#include "ui/order/progress/ProgressRules.h"

namespace progress {

bool isServiceRequestMode(const std::string& orderWord) {
    return orderWord == "Service Request";
}

const std::vector<std::string>& cancelReasons(bool serviceRequest) {
    static const std::vector<std::string> orders = {"Pickup/delivery location changed",
                                                    "Non-standard service requested",
                                                    "Personal safety violated",
                                                    "Hazardous materials detected",
                                                    "Personal emergency occurred",
                                                    "Client cancelled",
                                                    "Created by mistake"};
    static const std::vector<std::string> requests = {
        "Changed from Tolvane now to a scheduled time",
        "Rescheduled at a later time/day",
        "Product/material out of stock",
        "Mechanical difficulties",
        "Out of service area",
        "Wrong address/info",
        "Non standard service request",
        "Personal emergency occurred",
        "Created by mistake",
        "Client cancelled",
        "Other"};
    return serviceRequest ? requests : orders;
}

std::optional<std::string> statusPicture(std::optional<int> number) {
    // The null check comes first because the comparisons dereference the number.
    if (!number || *number < 1 || *number > 7) return std::nullopt;
    return "new-images/status/" + std::to_string(*number) + ".png";
}

std::optional<std::string> statusButtonLabel(std::optional<int> current, bool serviceRequest) {
    // The last status has no successor, so it gives no label, just as a missing number does.
    if (!current || *current < 1 || *current >= OrderModel::max_status_num) return std::nullopt;
    if (serviceRequest) return "Complete";
    // The case is the number moved to, not the current one: an order at 2 moves to 3 and reads
    // "Order In Progress".
    switch (*current + 1) {
        case 2:
            return "Pick-up Complete";
        case 3:
            return "Order In Progress";
        case 4:
            return "Out for Delivery";
        default:
            return "Order Delivered";
    }
}

Step nextStep(const OrderModel& order, bool serviceRequest) {
    const std::optional<int> n = order.get_status_num();
    Step step;
    if (!statusButtonLabel(n, serviceRequest)) return step;
    step.next = *n + 1;
    // Tested before the finalize branch, so an order without items cannot take the last step in
    // either mode.
    if (step.next == OrderModel::max_status_num && order.orderitems().empty()) {
        step.kind = Step::Kind::MissingServices;
        return step;
    }
    // In service-request mode an order at 1 gets next = 2, yet its kind is Finalize and its name
    // is that of the last status.
    if (serviceRequest || step.next == OrderModel::max_status_num) {
        step.kind = Step::Kind::Finalize;
        step.name = *OrderModel::statusName(OrderModel::max_status_num);
        return step;
    }
    step.kind = Step::Kind::Update;
    step.name = *OrderModel::statusName(step.next);
    return step;
}

}  // namespace progress
