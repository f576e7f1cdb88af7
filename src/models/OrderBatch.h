#pragma once

// The orders of one list reply (new orders, a provider's orders, a page of all orders), built
// into models only when they are needed. A list screen sorts every order by its id and times,
// which are at hand at once, and builds the whole model of the few rows it draws; so a reply of
// 1,000 orders is on screen within a frame of its arrival. What a row of the provider's lists
// draws (name, windows, status, rating) and what the search reads are at hand too, so those
// lists never build a whole model (10,000 of them would not fit a phone's memory).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/OrderModel.h"

namespace engine::json {
class RecordList;
}

class BatchOrder;

class OrderBatch : public std::enable_shared_from_this<OrderBatch> {
  public:
    // What is read of every order at once: the sort keys (id, times, status) alone, for a list
    // that draws its rows from models (new orders); or also what the rows of the provider's
    // lists draw and what their search reads. What was not read comes from the model. With
    // listRows no record is kept, so there is no model (a usage error): those lists open an
    // order by its id.
    enum class Reading { sortKeys, listRows };

    // The reply text of a list call. Nothing when it is no JSON object.
    static std::shared_ptr<OrderBatch> fromReply(std::string_view text,
                                                 Reading reading = Reading::listRows);

    // The envelope's status and message (null when absent).
    const nlohmann::json& status() const { return status_; }
    const nlohmann::json& message() const { return message_; }
    // Status "ok" (as the list callers test it).
    bool isOk() const;
    // What a list that did not load tells the provider: the envelope's message ("Connection
    // Error" for a network failure or a reply past its cap), else "Unknown error" (also for a
    // reply that is no JSON object: no batch).
    static std::string failureText(const OrderBatch* batch);

    // The orders of the result list, in the server's order. A record without an order id (a
    // whole number) is no order: it could be neither opened nor accepted, and is left out.
    std::size_t size() const;
    // As OrderModel reads them from the record.
    std::optional<std::int64_t> id(std::size_t i) const;
    double pickup_time(std::size_t i) const;
    double dropoff_time(std::size_t i) const;
    std::optional<std::string> order_status_name(std::size_t i) const;
    std::optional<std::string> name(std::size_t i) const;
    std::optional<double> pickup_time_end(std::size_t i) const;
    std::optional<double> dropoff_time_end(std::size_t i) const;
    // The number of order_status's name (OrderModel::statusNumber).
    std::optional<int> status_num(std::size_t i) const;
    // As OrderModel::get_relevant_time.
    double relevant_time(std::size_t i) const;
    // The client's rating of the order (the review's driver_rating), when there is one.
    std::optional<double> rating(std::size_t i) const;
    // As OrderModel::onSearch, from what was read of the record.
    bool matches(std::size_t i, const OrderSearchQuery& query) const;
    // The whole model of order i, built on first use and kept (sortKeys only).
    const OrderModel& model(std::size_t i) const;
    // How many models have been built (the rest are still records).
    std::size_t builtCount() const;

    // One handle per order, in the server's order.
    std::vector<BatchOrder> orders() const;

  private:
    OrderBatch() = default;
    void buildSearchKeys();
    // Member `key` of order i as read.
    const nlohmann::json& member(std::size_t i, std::size_t key) const;
    bool rows_ = true;  // the list's row fields and search keys were read
    std::shared_ptr<engine::json::RecordList> list_;
    std::vector<std::size_t> records_;  // the list's record of each order
    nlohmann::json status_, message_;
    std::vector<OrderSearchKey> searchKeys_;
    mutable std::vector<std::unique_ptr<OrderModel>> models_;
};

// An order of a batch, as list screens hold them: cheap to copy and sort.
class BatchOrder {
  public:
    BatchOrder(std::shared_ptr<const OrderBatch> batch, std::size_t index)
        : batch_(std::move(batch)), index_(index) {}
    std::optional<std::int64_t> id() const { return batch_->id(index_); }
    double pickup_time() const { return batch_->pickup_time(index_); }
    double dropoff_time() const { return batch_->dropoff_time(index_); }
    std::optional<std::string> order_status_name() const {
        return batch_->order_status_name(index_);
    }
    std::optional<std::string> name() const { return batch_->name(index_); }
    std::optional<double> pickup_time_end() const { return batch_->pickup_time_end(index_); }
    std::optional<double> dropoff_time_end() const { return batch_->dropoff_time_end(index_); }
    std::optional<int> get_status_num() const { return batch_->status_num(index_); }
    double get_relevant_time() const { return batch_->relevant_time(index_); }
    std::optional<double> rating() const { return batch_->rating(index_); }
    bool onSearch(const OrderSearchQuery& query) const { return batch_->matches(index_, query); }
    const OrderModel& model() const { return batch_->model(index_); }
    std::size_t index() const { return index_; }

  private:
    std::shared_ptr<const OrderBatch> batch_;
    std::size_t index_;
};
