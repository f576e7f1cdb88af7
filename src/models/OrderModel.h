#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/AddressModel.h"
#include "models/CustomerModel.h"
#include "models/Model.h"
#include "models/OrderSearch.h"
#include "models/PromoModel.h"
#include "models/ReviewModel.h"
#include "models/ServiceModel.h"

// One laundry order, and the status vocabulary of the app.
//
// Status numbers: 1 waiting for pickup, 2 pickup complete, 3 in progress, 4 out for delivery,
// 5 finalized, 6 complete, 7 cancelled. Below max_status_num an order is open.
// The time order lists sort by: the delivery time once the order is picked up (status above 1),
// the pickup time before that and for an order without a delivery time (0). An unknown status
// counts as not yet picked up.
double relevantTime(double pickup, double dropoff, std::optional<int> statusNumber);

class OrderModel : public ModelObject {
  public:
    static constexpr int max_status_num = 5;

    explicit OrderModel(nlohmann::json record);
    static const Model& mapper();
    // The orders of a `result` list (moved in; elements that are no records are left out).
    static std::vector<OrderModel> fromList(nlohmann::json list);

    // The number of a status name as the server spells it (exact match); nothing outside the
    // vocabulary.
    static std::optional<int> statusNumber(std::string_view name);
    // The name sent when moving an order to a status number; nothing outside 1-7.
    static std::optional<std::string> statusName(int number);

    std::optional<std::int64_t> id() const { return id_; }
    std::optional<std::string> name() const { return text("name"); }
    std::optional<std::string> status() const { return text("status"); }
    // {name, allow_cancelation}, as received.
    const nlohmann::json& order_status() const { return object("order_status"); }
    std::optional<std::string> order_status_name() const;
    bool allow_cancelation() const;
    // Unix seconds (numeric texts are converted); 0 when the record has none.
    double pickup_time() const { return numeric("pickup_time").value_or(0); }
    std::optional<double> pickup_time_end() const { return numeric("pickup_time_end"); }
    double dropoff_time() const { return numeric("dropoff_time").value_or(0); }
    std::optional<double> dropoff_time_end() const { return numeric("dropoff_time_end"); }
    std::optional<double> total() const { return number("total"); }
    std::optional<double> provider_total() const { return number("provider_total"); }
    std::optional<double> pretax_total() const { return number("pretax_total"); }
    std::optional<double> prediscount_total() const { return number("prediscount_total"); }
    std::optional<double> tax_total() const { return number("tax_total"); }
    std::optional<double> tax_rate() const { return number("tax_rate"); }
    std::optional<double> tip() const { return number("tip"); }
    // Present and not false.
    bool rush() const { return isSet("rush"); }
    // 0 rush follows `rush`, 1 forced on, 2 waived by the provider.
    std::optional<std::int64_t> force_rush_status() const { return whole("force_rush_status"); }
    bool declined() const { return isSet("declined"); }
    // The text entries of the list.
    std::vector<std::string> decline_reasons() const;
    std::optional<std::string> special_request() const { return text("special_request"); }
    const ReviewModel* review() const { return review_ ? &*review_ : nullptr; }
    // {id}, as received; id 0 while nobody has accepted the order.
    const nlohmann::json& provider() const { return object("provider"); }
    std::optional<std::int64_t> provider_id() const;
    const nlohmann::json& location() const { return object("location"); }
    std::optional<std::int64_t> location_id() const;
    // Photos {id, uploaded, url}, as received.
    const nlohmann::json& images() const { return list("images"); }
    const std::vector<ServiceModel>& orderitems() const { return orderitems_; }
    std::vector<ServiceModel>& orderitems() { return orderitems_; }
    const CustomerModel* customer() const { return customer_ ? &*customer_ : nullptr; }
    // Decoded from the record's JSON text on first use (a list shows few of them).
    const AddressModel* address() const { return decoded(address_, "address"); }
    const AddressModel* delivery_address() const {
        return decoded(delivery_address_, "delivery_address");
    }
    const PromoModel* promo() const { return promo_ ? &*promo_ : nullptr; }

    // The order as a server record, nested models included.
    nlohmann::json toRecord() const override;

    // Sets one field (by field name) through its factory, as a record carrying it would.
    void setField(const std::string& field, nlohmann::json value);
    // Sets every field the fresh record carries; the others keep their values.
    void reload_from_response(const nlohmann::json& record);
    // For each sent key (server key names) whose value in the result is present and not
    // false, the field takes the value that was sent.
    void update_from_response(const nlohmann::json& sent, const nlohmann::json& result);

    // Accepted by a provider: the provider's id is a number other than 0.
    bool is_assigned() const;
    // The number of order_status's name (or of the given name).
    std::optional<int> get_status_num() const;
    std::optional<int> get_status_num(std::string_view name) const { return statusNumber(name); }
    // The order's status text, or the name sent when moving to the number.
    std::optional<std::string> get_status_string() const { return status(); }
    std::optional<std::string> get_status_string(int number) const { return statusName(number); }
    // The time order lists sort by: the delivery time once picked up (when there is one).
    double get_relevant_time() const;
    // The special request, or "None" when it is no text of at least one character.
    std::string get_special_reuest() const;
    // Whether the order matches a lower-case search text (texts, customer, number, dates).
    bool onSearch(std::string_view query) const;
    bool onSearch(const OrderSearchQuery& query) const;
    // "tel:" / "sms:" followed by the customer's phone as stored.
    std::string getCallLink() const;
    std::string getSMSLink() const;
    // The pickup address as one line / as a directions link; nothing without an address.
    std::optional<std::string> getAddressString() const;
    std::optional<std::string> getAddressLink() const;

  private:
    void afterFill(const std::vector<int>& touched);
    void rebuildSearchCache();

    struct LazyAddress {
        bool decoded = false;
        std::optional<AddressModel> model;
    };
    const AddressModel* decoded(LazyAddress& slot, const char* field) const;

    std::vector<ServiceModel> orderitems_;
    std::optional<CustomerModel> customer_;
    mutable LazyAddress address_;
    mutable LazyAddress delivery_address_;
    std::optional<PromoModel> promo_;
    std::optional<ReviewModel> review_;

    OrderSearchKey searchKey_;
    std::optional<std::int64_t> id_;
};
