#pragma once

// Every order operation of the order screen, its tabs and the new-order screen, sent through
// OrdersApi, with the answers turned into models.
//
// Two shapes of answer, as OrdersApi offers them:
//  - observable calls (getOrderData, addService, removeService, finalizeOrder, onWaive,
//    getNotes, addImageNote, newNote, cancelOrder): success runs 10 ms after the answer, from
//    a timer; declineOrder, assignProvider and getBrandIconURL answer at once;
//  - callback calls (updateOrderData, modifyOrderItem, getServicesList): status "ok" runs
//    success, anything else gives failure the answer's message.
// Failure always receives a text to show: the server's message, "Connection Error" or
// "Unknown error". Texts are passed as typed: the request layer encodes every value once.
//
// Answers that arrive after the controller is gone are dropped. Each screen makes its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "Services/ImageApi.h"
#include "core/AnswerGuard.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "models/NoteModel.h"
#include "models/OrderModel.h"
#include "models/ServiceOriginModel.h"

class UserModel;
class CustomerModel;

class OrderController {
  public:
    using json = nlohmann::json;
    using OrderRef = std::shared_ptr<OrderModel>;
    using Failure = std::function<void(const std::string& message)>;
    using Result = std::function<void(const json& result)>;

    OrderController() = default;
    OrderController(const OrderController&) = delete;
    OrderController& operator=(const OrderController&) = delete;

    // getOrder: success receives the order record.
    void getOrderData(const json& orderId, Result success, Failure failure);
    // updateOrder with the order's id and the fields (any of address, pickup_time,
    // dropoff_time, status). On "ok" the order takes the sent values the result confirms
    // (update_from_response), then success receives the result.
    void updateOrderData(const OrderRef& order, const json& fields, Result success,
                         Failure failure);
    // modifyItem with the fields' quantity and, as custom price, their price. On "ok" the
    // order is reloaded from the result's order, then success receives the item.
    void modifyOrderItem(const OrderRef& order, const ServiceModel& item, const json& fields,
                         std::function<void(const ServiceModel& item)> success, Failure failure);
    // getServices for the customer's site, the order's location and the customer as user.
    void getServicesList(const OrderModel& order,
                         std::function<void(std::vector<ServiceOriginModel>)> success,
                         Failure failure);
    // addOrderItem: a custom-priced service is added once at the amount as its price, any
    // other with the amount as quantity. Success receives the result (holding the order).
    void addService(const OrderModel& order, const ServiceOriginModel& service, double amount,
                    Result success, Failure failure);
    // removeOrderItem: success receives the item and the result's order record.
    void removeService(const OrderModel& order, const ServiceModel& item,
                       std::function<void(const ServiceModel& item, const json& order)> success,
                       Failure failure);
    void finalizeOrder(const OrderModel& order, Result success, Failure failure);
    // rushOrder with rush status 2 (waived); the result is the fresh order record.
    void onWaive(const UserModel& user, const OrderModel& order, Result success, Failure failure);
    // The order's notes (getNotes) and photos (the images of a fresh getOrder) in one list,
    // newest first. Either request failing gives failure its message.
    void getNotes(const OrderModel& order, bool providerOnly,
                  std::function<void(std::vector<NoteModel>)> success, Failure failure);
    // uploadFile with attachment type "Order" and the order's id.
    void addImageNote(const OrderModel& order, const FileRecord& file, Result success,
                      Failure failure);
    // The same with the upload's progress; success runs 10 ms after the answer.
    void addImageNote(const OrderModel& order, const FileRecord& file, UploadProgress progress,
                      Result success, Failure failure);
    void newNote(const OrderModel& order, const UserModel& user, const std::string& text,
                 Result success, Failure failure);
    void cancelOrder(const OrderModel& order, const std::string& reason, Result success,
                     Failure failure);
    // declineOrder / assignProvider: success receives the whole answer, at once.
    void declineOrder(const OrderModel& order, const UserModel& user, const std::string& reason,
                      Result success, Failure failure);
    void assignProvider(const OrderModel& order, const UserModel& user, Result success,
                        Failure failure);
    // The address of the logo of the customer's site (result's brand_logo), at once.
    void getBrandIconURL(const CustomerModel& customer,
                         std::function<void(const std::string& url)> success, Failure failure);

    // Brand logos, cached per customer: login_obj "cache_logo_<customer id>" names the file
    // (in the temporary directory) of the last logo downloaded for them, the SHA-1 of its
    // address in hexadecimal plus ".png".
    using Container = std::shared_ptr<engine::Group>;
    using PlaceAction =
        std::function<void(const Container& container, const std::shared_ptr<engine::Image>&)>;
    // The cached logo at once (when there is one), then the current one once its address is
    // known. Nothing is placed into a container that has gone.
    void loadLogoImage(const CustomerModel& customer, const Container& container,
                       PlaceAction place);
    // Records the logo's file name for the customer and downloads it (the earlier file of that
    // name is put first).
    void onLogoURL(const ImageApi::PutCallback& put, const CustomerModel& customer,
                   const std::string& url);

    // The cache file name of a logo address.
    static std::string logoFileName(const std::string& url);
    static std::string logoCacheKey(const CustomerModel& customer);

    // Delay of the observable calls' success actions.
    static constexpr double kSuccessDelayMs = 10;

  private:
    // Runs fn after kSuccessDelayMs while this controller lives.
    void later(std::function<void()> fn) const;
    void resultLater(ApiObservable call, Result success, Failure failure);
    // Answers after the controller is gone run nothing.
    AnswerGuard life_;
};

// An order's id as the calls send it (null when the order has none).
nlohmann::json orderIdOf(const OrderModel& order);
