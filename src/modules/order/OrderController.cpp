/*
 * Each operation turns models into the ids and values of a request, sends it through OrdersApi and
 * hands the answer on to the caller's success or failure. Most observable calls share
 * resultLater(), which copies the result out of the answer and delivers it from a timer; callback
 * calls test the status themselves with isOk() before they use the result. Every reply handler is
 * wrapped by life_, which is what makes the captured this usable inside it. Logos take a longer
 * path: the cached file first, then the address request, then the download.
 */
#include "modules/order/OrderController.h"

#include <algorithm>

#include "Services/OrdersApi.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/storage/Paths.h"
#include "models/CustomerModel.h"
#include "models/NotesFeed.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {

using Notes = std::vector<NoteModel>;

// A missing id becomes JSON null rather than 0, so it stays distinct from a real number.
json idOf(const std::optional<std::int64_t>& id) {
    return id ? json(*id) : json();
}

// The reference points into the envelope, or to a static null when there is no result. Code that
// runs after the reply handler has returned must therefore hold a copy.
const json& resultOf(const json& envelope) {
    static const json none;
    const json* result = member(envelope, "result");
    return result ? *result : none;
}

// A status that is missing, is not a string or differs from "ok" in any way, case included, counts
// as a failure.
bool isOk(const json& envelope) {
    const json* status = member(envelope, "status");
    return status && status->is_string() && *status == "ok";
}

// Callers may pass an empty or null failure; calling an empty std::function would throw.
void fail(const OrderController::Failure& failure, const std::string& message) {
    if (failure) failure(message);
}

Notes textNotes(const json& envelope) {
    return recordsAs<NoteModel>(resultOf(envelope));
}

// Photos are read from an order record, not from a list of notes. Entries of its images that are
// not objects are skipped.
Notes photoNotes(const json& envelope) {
    Notes out;
    const OrderModel order(resultOf(envelope));
    for (const json& image : order.images())
        if (image.is_object()) out.emplace_back(image, true);
    return out;
}

}  // namespace

json orderIdOf(const OrderModel& order) {
    return idOf(order.id());
}

// The guard is needed a second time here: the controller can go in the 10 ms between the answer
// and the timer, and fn is then not run.
void OrderController::later(std::function<void()> fn) const {
    engine::loop().setTimeout(kSuccessDelayMs, life_.whileAlive(std::move(fn)));
}

// An observable call whose success action receives the result 10 ms after the answer.
void OrderController::resultLater(ApiObservable call, Result success, Failure failure) {
    call.subscribe(
        life_.whileAlive([this, success](const ApiResponse& reply) {
            // Copied, because the reply is only a reference and the timer fires after this handler
            // has returned. Failures are not delayed; they are passed on directly.
            json result = resultOf(reply.envelope);
            later([success, result] {
                if (success) success(result);
            });
        }),
        life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

void OrderController::getOrderData(const json& orderId, Result success, Failure failure) {
    resultLater(OrdersApi::init().getOrder(orderId), std::move(success), std::move(failure));
}

void OrderController::updateOrderData(const OrderRef& order, const json& fields, Result success,
                                      Failure failure) {
    // The handler holds the shared order, so the model outlives the request even if the screen
    // lets go of it. It also holds its own copy of the fields, to compare what was sent with what
    // the result confirms.
    OrdersApi::init().updateOrder(
        orderIdOf(*order), fields,
        life_.whileAlive([order, fields, success, failure](const json& reply, RequestId) {
            if (!isOk(reply)) return fail(failure, envelopeFailureText(reply));
            // The model is updated first, so success already sees the new values in the order.
            order->update_from_response(fields, resultOf(reply));
            if (success) success(resultOf(reply));
        }));
}

void OrderController::modifyOrderItem(const OrderRef& order, const ServiceModel& item,
                                      const json& fields,
                                      std::function<void(const ServiceModel&)> success,
                                      Failure failure) {
    // Both names are sent in every case, with null for one that was not given: fields of
    // {"quantity": 3} become quantity 3 and price null. The is_object test comes first because
    // value() throws on JSON that is not an object.
    const json values = {
        {"quantity", fields.is_object() ? fields.value("quantity", json()) : json()},
        {"price", fields.is_object() ? fields.value("price", json()) : json()}};
    OrdersApi::init().modifyItem(
        orderIdOf(*order), idOf(item.id()), values,
        life_.whileAlive([order, item, success, failure](const json& reply, RequestId) {
            if (!isOk(reply)) return fail(failure, envelopeFailureText(reply));
            // An "ok" without an order object leaves the model as it was, and success still runs.
            // The item handed to success is the one passed in, not one read from the reloaded
            // order.
            if (const json* fresh = member(resultOf(reply), "order"); fresh && fresh->is_object())
                order->reload_from_response(*fresh);
            if (success) success(item);
        }));
}

void OrderController::getServicesList(const OrderModel& order,
                                      std::function<void(std::vector<ServiceOriginModel>)> success,
                                      Failure failure) {
    // An order may have no customer; the site and the user are then sent as null and the request
    // is still made.
    const CustomerModel* customer = order.customer();
    const json options = {{"location_id", idOf(order.location_id())},
                          {"user_id", customer ? idOf(customer->id()) : json()}};
    OrdersApi::init().getServices(
        customer ? idOf(customer->site_id()) : json(), options,
        life_.whileAlive([success, failure](const json& reply, RequestId) {
            if (!isOk(reply)) return fail(failure, envelopeFailureText(reply));
            if (success) success(recordsAs<ServiceOriginModel>(resultOf(reply)));
        }));
}

void OrderController::addService(const OrderModel& order, const ServiceOriginModel& service,
                                 double amount, Result success, Failure failure) {
    // An amount of 25 gives price 25 and quantity 1 for a custom-priced service, but quantity 25
    // for any other.
    const json values = service.custom_pricing() ? json{{"price", amount}, {"quantity", 1}}
                                                 : json{{"quantity", amount}};
    resultLater(OrdersApi::init().addOrderItem(orderIdOf(order), idOf(service.id()), values),
                std::move(success), std::move(failure));
}

void OrderController::removeService(const OrderModel& order, const ServiceModel& item,
                                    std::function<void(const ServiceModel&, const json&)> success,
                                    Failure failure) {
    OrdersApi::init()
        .removeOrderItem(orderIdOf(order), idOf(item.id()))
        .subscribe(
            life_.whileAlive([this, item, success](const ApiResponse& reply) {
                const json* fresh = member(resultOf(reply.envelope), "order");
                // The record is null when the result holds no order, so success has to be ready
                // for that. It is copied for the same reason as in resultLater().
                json record = fresh ? *fresh : json();
                later([item, success, record] {
                    if (success) success(item, record);
                });
            }),
            life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

void OrderController::finalizeOrder(const OrderModel& order, Result success, Failure failure) {
    resultLater(OrdersApi::init().finalizeOrder(orderIdOf(order)), std::move(success),
                std::move(failure));
}

void OrderController::onWaive(const UserModel& user, const OrderModel& order, Result success,
                              Failure failure) {
    resultLater(OrdersApi::init().rushOrder(idOf(user.id()), orderIdOf(order), 2),
                std::move(success), std::move(failure));
}

void OrderController::getNotes(const OrderModel& order, bool providerOnly,
                               std::function<void(std::vector<NoteModel>)> success,
                               Failure failure) {
    using NotesStream = engine::rx::Observable<Notes>;
    // The two requests run side by side, and each is mapped to the same type, a list of notes, so
    // that the streams can be merged.
    OrdersApi& api = OrdersApi::init();
    NotesStream notes = api.getNotes(orderIdOf(order), providerOnly).map([](const ApiResponse& r) {
        return textNotes(r.envelope);
    });
    NotesStream photos = api.getOrder(orderIdOf(order)).map([](const ApiResponse& r) {
        return photoNotes(r.envelope);
    });
    // The merged stream brings the lists in whatever order the answers arrive. reduce() joins them
    // and passes on one list when both streams have ended, so success runs once, with notes and
    // photos together.
    NotesStream::merge({notes, photos})
        .reduce(Notes{},
                [](Notes all, const Notes& more) {
                    all.insert(all.end(), more.begin(), more.end());
                    return all;
                })
        .subscribe(
            life_.whileAlive([this, success](const Notes& all) {
                // Sorting needs a list of its own, since the one received is const. It has to wait
                // for the joined list, because notes and photos interleave by time.
                Notes sorted = all;
                sortNewestFirst(sorted);
                later([success, sorted] {
                    if (success) success(sorted);
                });
            }),
            life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

void OrderController::addImageNote(const OrderModel& order, const FileRecord& file, Result success,
                                   Failure failure) {
    resultLater(OrdersApi::init().uploadFile(file, "Order", orderIdOf(order)), std::move(success),
                std::move(failure));
}

void OrderController::addImageNote(const OrderModel& order, const FileRecord& file,
                                   UploadProgress progress, Result success, Failure failure) {
    // This form of uploadFile answers through a callback, so the status test and the delay that
    // resultLater() gives the other overload are written out here. Progress is passed on without
    // delay, and an empty progress function is allowed.
    OrdersApi::init().uploadFile(
        file, "Order", orderIdOf(order),
        life_.whileAlive([this, success, failure](const json& reply, RequestId) {
            if (!isOk(reply)) return fail(failure, envelopeFailureText(reply));
            const json result = resultOf(reply);
            later([success, result] {
                if (success) success(result);
            });
        }),
        life_.whileAlive([progress](std::int64_t sent, std::int64_t total) {
            if (progress) progress(sent, total);
        }));
}

void OrderController::newNote(const OrderModel& order, const UserModel& user,
                              const std::string& text, Result success, Failure failure) {
    resultLater(OrdersApi::init().newNote(orderIdOf(order), idOf(user.id()), text),
                std::move(success), std::move(failure));
}

void OrderController::cancelOrder(const OrderModel& order, const std::string& reason,
                                  Result success, Failure failure) {
    resultLater(OrdersApi::init().cancelOrder(orderIdOf(order), reason), std::move(success),
                std::move(failure));
}

void OrderController::declineOrder(const OrderModel& order, const UserModel& user,
                                   const std::string& reason, Result success, Failure failure) {
    OrdersApi::init()
        .declineOrder(orderIdOf(order), idOf(user.id()), reason)
        .subscribe(
            life_.whileAlive([success](const ApiResponse& reply) {
                // The caller gets the envelope, status included, and not just its result as with
                // resultLater(). No copy is needed, because success runs while the reply still
                // exists.
                if (success) success(reply.envelope);
            }),
            life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

void OrderController::assignProvider(const OrderModel& order, const UserModel& user, Result success,
                                     Failure failure) {
    OrdersApi::init()
        .assignProvider(orderIdOf(order), idOf(user.id()))
        .subscribe(
            life_.whileAlive([success](const ApiResponse& reply) {
                if (success) success(reply.envelope);
            }),
            life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

void OrderController::getBrandIconURL(const CustomerModel& customer,
                                      std::function<void(const std::string&)> success,
                                      Failure failure) {
    OrdersApi::init()
        .getBrandIconURL(idOf(customer.site_id()))
        .subscribe(
            life_.whileAlive([success, failure](const ApiResponse& reply) {
                const json* logo = member(resultOf(reply.envelope), "brand_logo");
                // A missing, non-string or empty logo is reported as a failure, so success never
                // receives an empty address. The type is tested before get_ref, which throws on a
                // mismatch.
                if (!logo || !logo->is_string() || logo->get_ref<const std::string&>().empty())
                    return fail(failure, "Unknown error");
                if (success) success(logo->get<std::string>());
            }),
            life_.whileAlive([failure](const std::string& message) { fail(failure, message); }));
}

// The name depends on the address alone: the same address gives the same file again, and a changed
// one gives a new name.
std::string OrderController::logoFileName(const std::string& url) {
    return getHash(url) + ".png";
}

// Customer 42 gives "cache_logo_42". Customers without an id share the bare "cache_logo_".
std::string OrderController::logoCacheKey(const CustomerModel& customer) {
    const auto id = customer.id();
    return "cache_logo_" + (id ? std::to_string(*id) : std::string());
}

void OrderController::loadLogoImage(const CustomerModel& customer, const Container& container,
                                    PlaceAction place) {
    // One callback serves both the cached and the downloaded image, so both are placed into the
    // container in the same way.
    const ImageApi::PutCallback put = ImageApi::getImagePutCallback(
        container, std::move(place), ImageApi::getDefaultAvailabilityCallback());
    // The address is requested even when a cached file is known, because the logo may have changed
    // since. A missing or non-string entry only skips the cached step.
    const json* known = member(login_obj, logoCacheKey(customer));
    if (known && known->is_string())
        ImageApi::getImageFromCache(
            known->get<std::string>(),
            engine::storage::directory(engine::storage::Directory::Temporary), put);
    // A failed address request leaves whatever is shown.
    getBrandIconURL(
        customer,
        [this, put, customer](const std::string& url) {
            // Capturing this is sound here because getBrandIconURL() wraps its reply handler in
            // life_ and later() wraps this function again. The customer is copied, since the
            // caller's reference may be gone by then.
            later([this, put, customer, url] { onLogoURL(put, customer, url); });
        },
        nullptr);
}

void OrderController::onLogoURL(const ImageApi::PutCallback& put, const CustomerModel& customer,
                                const std::string& url) {
    const std::string fileName = logoFileName(url);
    // This entry is what the next loadLogoImage() for the customer looks up, so the file must be
    // stored under exactly this name in the same temporary directory.
    login_obj[logoCacheKey(customer)] = fileName;
    ImageApi::init().downloadImage(
        url, fileName, engine::storage::directory(engine::storage::Directory::Temporary), true,
        put);
}
