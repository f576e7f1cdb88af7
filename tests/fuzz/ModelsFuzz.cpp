// Arbitrary bytes as a server reply: decode, build every model from every record found, and
// call their methods. Nothing may crash, hang or trip a sanitizer.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Consts.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzTarget.h"
#include "models/ClientModel.h"
#include "models/CustomerModel.h"
#include "models/LinkModel.h"
#include "models/NoteModel.h"
#include "models/OrderModel.h"
#include "models/PromoModel.h"
#include "models/ReviewModel.h"
#include "models/ServiceOriginModel.h"
#include "models/TokenModel.h"
#include "models/TransactionModel.h"
#include "models/TutorialModel.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "models/WalletModel.h"

namespace {

// Running total of what the exercised calls return. It carries over from input to input and simply
// wraps when it overflows, being unsigned.
size_t sink = 0;

void use(const std::string& s) {
    sink += s.size();
}
// Optional text adds its length, and an absent value adds 0. The template below takes the other
// optionals and adds only whether there is a value.
void use(const std::optional<std::string>& s) {
    sink += s ? s->size() : 0;
}
template <class T>
void use(const std::optional<T>& v) {
    sink += v ? 1 : 0;
}

// Takes two addresses because the map text and the comparison can involve a second one. Callers
// pass pickup with delivery, two built from one record, or the user's with the record's.
void exerciseAddress(const AddressModel& a, const AddressModel& other) {
    use(a.to_string());
    use(a.to_map_string());
    use(a.to_map_string(&other));
    use(a.get_title());
    use(a.to_json());
    sink += a.get_raw().size();
    sink += a.isEquals(other);
    use(a.latitude());
}

// Reads the order first and changes it last, so the getters see the fields as the record gave
// them. The order is therefore taken by non-const reference and is altered on return.
void exerciseOrder(OrderModel& order, const nlohmann::json& record, std::string_view query) {
    use(order.id());
    use(order.name());
    use(order.order_status_name());
    sink += order.allow_cancelation() + order.rush() + order.declined() + order.is_assigned();
    use(order.get_status_num());
    use(order.get_status_string());
    // The query is at most 24 bytes, so its length modulo 9 tries status numbers 0 to 8; 24 bytes
    // give 6.
    use(order.get_status_string(static_cast<int>(query.size() % 9)));
    sink += static_cast<size_t>(order.get_relevant_time() != 0);
    use(order.get_special_reuest());
    use(order.getCallLink());
    use(order.getSMSLink());
    use(order.getAddressString());
    use(order.getAddressLink());
    sink += order.decline_reasons().size();
    use(order.provider_id());
    use(order.location_id());
    use(toDate(order.pickup_time(), order.pickup_time_end()));
    use(toDate(order.dropoff_time(), order.dropoff_time_end(), true));
    use(toDate(order.pickup_time(), order.dropoff_time(), false, true));
    use(toCurrency(order.total().value_or(0)));
    for (const auto& item : order.orderitems()) {
        use(item.get_rate_description());
        use(item.get_provider_pay_description());
        use(item.formatted_quantity());
    }
    if (order.customer()) {
        sink += order.customer()->onSearch(query) + order.customer()->is_commercial();
    }
    if (order.promo()) use(order.promo()->get_description());
    if (order.review()) use(order.review()->driver_rating());
    // Both addresses are dereferenced below, so an order with only one of them skips the
    // comparison.
    if (order.address() && order.delivery_address()) {
        exerciseAddress(*order.address(), *order.delivery_address());
    }
    for (const auto& image : order.images()) use(NoteModel(image, true).get_date_string());
    sink += order.onSearch(query);
    sink += order.onSearch(OrderSearchQuery(toLowerAscii(query)));
    // The same record serves as both arguments, then as a full reload, so an order is updated over
    // fields it already holds.
    order.update_from_response(record, record);
    order.reload_from_response(record);
    // On a JSON value that is not an object, find returns end, so looking before the type check
    // does not throw. Whatever type sits under "name" is then stored as status and address, giving
    // those fields unexpected types.
    if (auto it = record.find("name"); record.is_object() && it != record.end()) {
        order.setField("status", *it);
        order.setField("address", *it);
    }
    // Searches again now that the fields have changed, since the first search ran on the original
    // ones.
    sink += order.onSearch(query);
}

// Taking a record's nodes over must give the same fields as copying them.
void checkTakeMatchesCopy(const Model& mapper, const nlohmann::json& record) {
    nlohmann::json copied = nlohmann::json::object();
    mapper.set_data(copied, record);
    nlohmann::json taken;
    // take_data gets its own copy because it may strip the nodes it is handed, while the record is
    // still needed by the checks that follow.
    mapper.take_data(taken, nlohmann::json(record));
    // For a record that is not an object the taken result is replaced by an empty one, so the
    // check then asks only that set_data added nothing.
    if (!record.is_object()) taken = nlohmann::json::object();
    FUZZ_CHECK(copied == taken);
}

// A model's slots hold what copying the record through its map gives.
template <class M>
void checkSlotsMatchCopy(const nlohmann::json& record) {
    nlohmann::json copied = nlohmann::json::object();
    M::mapper().set_data(copied, record);
    FUZZ_CHECK(M(record).fields() == copied);
}

// Treats one JSON value as every kind of record in turn, whatever its type. The mapping checks
// come first and can stop the process; the rest calls the models' methods and looks for crashes.
void exerciseRecord(const nlohmann::json& record, std::string_view query) {
    checkSlotsMatchCopy<ClientModel>(record);
    checkSlotsMatchCopy<CustomerModel>(record);
    checkSlotsMatchCopy<ServiceModel>(record);
    checkSlotsMatchCopy<ServiceOriginModel>(record);
    checkSlotsMatchCopy<PromoModel>(record);
    checkSlotsMatchCopy<TokenModel>(record);
    checkSlotsMatchCopy<TransactionModel>(record);
    checkSlotsMatchCopy<TutorialModel>(record);
    for (const Model* mapper :
         {&OrderModel::mapper(), &ServiceModel::mapper(), &ClientModel::mapper(),
          &CustomerModel::mapper(), &NoteModel::textMapper(), &NoteModel::imageMapper(),
          &UserModel::mapper(), &WalletModel::mapper(), &TutorialModel::mapper()}) {
        checkTakeMatchesCopy(*mapper, record);
    }

    OrderModel order(record);
    exerciseOrder(order, record, query);

    ClientModel client(record);
    use(client.get_name());
    use(client.get_frequency());
    use(client.get_status_string());
    use(client.address_json());
    sink += client.onSearch(query);

    CustomerModel customer(record);
    sink += customer.onSearch(query) + customer.is_commercial();

    NoteModel note(record);
    // The second argument builds the image kind of note, so one record goes through both forms.
    NoteModel image(record, true);
    use(note.get_date_string());
    use(image.get_date_string());
    sink += static_cast<size_t>(note.id() + image.id());

    use(PromoModel(record).get_description());
    use(ReviewModel(record).comment());

    ServiceOriginModel origin(record);
    use(origin.get_rate_description(true));
    use(origin.get_provider_rate_description(false));
    use(origin.get_format());

    use(TokenModel(record).token());
    TransactionModel transaction(record);
    use(toTransactionDate(transaction.unixtime().value_or(0)));
    use(toCurrency(transaction.amount().value_or(0), 2, "$", "()"));
    use(TutorialModel(record).completed_date());
    sink += WalletModel(record).transactions().size();

    AddressModel address(record);
    // A second address from the same record covers the comparison of two equal addresses.
    exerciseAddress(address, AddressModel(record));

    // Sets the shared user for the calls down to the reset. Leaving it set would let one record's
    // user reach the next record, and a failure could then depend on the inputs before it.
    globalUserModel = std::make_shared<UserModel>(record);
    use(globalUserModel->getName());
    if (globalUserModel->address()) exerciseAddress(*globalUserModel->address(), address);
    sink += isUIAllowed(query) + isUIAllowed("Wallet_ui");
    sink += getLanguageFlag("TWO_EVENTS") + getLanguageFlag(query);
    use(getLanguageText("ORDER", true));
    use(getLanguageText(query));
    globalUserModel.reset();
}

}  // namespace

// Neither setting depends on the input, so they are made once instead of on every run.
QUILLORA_FUZZ_INIT(models) {
    engine::log::setQuiet(true);
    setDirectionsBaseAddress("https://maps.example.invalid/maps/dir/");
}

// Runs the bytes through the text helpers first and decodes them afterwards, so input that is not
// JSON still exercises something. A decoded reply is tried whole and then by its parts.
QUILLORA_FUZZ_TARGET(models)(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as text, where helpers take text.
    const std::string_view query = bytes.substr(0, 24);
    LinkModel link{std::string(bytes)};
    sink += link.compare(LinkModel("vellomar://orders/?")) + link.getDomainTable().size();
    use(link.getProtocol());
    sink += isWholeNumberText(query);
    use(toNumber(query));
    use(Utils::encodeURL(query));
    use(urlEncode(query));
    sink += Utils::getRGBcolor(query).size();
    sink += static_cast<size_t>(Utils::HEXtoDEC(query) != 0);
    use(getParentDir(query, 2));

    auto decoded = engine::json::decode(bytes);
    if (!decoded) return 0;
    // A reference into decoded, which therefore has to stay alive until the end of the function.
    const nlohmann::json& reply = decoded.value;
    exerciseRecord(reply, query);
    // A reply {"result": [a, b]} gives four records: the reply, the array itself, a and b. Nothing
    // deeper is taken apart here.
    if (reply.is_object()) {
        if (auto it = reply.find("result"); it != reply.end()) {
            exerciseRecord(*it, query);
            if (it->is_array()) {
                for (const auto& element : *it) exerciseRecord(element, query);
            }
        }
    }
    // A bare array [a, b] gives three records: the array, already tried above, then a and b.
    if (reply.is_array()) {
        for (const auto& element : reply) exerciseRecord(element, query);
    }
    if (reply.is_number()) {
        const double n = reply.get<double>();
        use(toDate(n, n + 7200));
        use(toTransactionDate(n));
        use(toCurrency(n));
        use(numberToText(n));
        use(formatFixed2(n));
        use(formatTruncated(n));
        // Converting a double outside the range of int is undefined, so the remainder is taken
        // first: 10001 becomes 2001, and -4001 becomes -1 because fmod keeps the sign.
        sink += static_cast<size_t>(getDaysNumber(static_cast<int>(std::fmod(n, 4000)), 2));
    }
    // Keeps the results observable so the calls are not optimised away.
    if (sink == 0x5eed) engine::log::line("sink");
    return 0;
}
