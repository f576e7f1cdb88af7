#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Cold reactive streams for the app's server calls. An Observable is a recipe: every subscribe
// runs its subscribe function anew (so a request observable sends one request per subscriber).
// A stream delivers any number of values, then at most one end: an error (a failure text such
// as "Connection Error") or completion. After its end an observer ignores everything, so a
// stream that failed never completes later and reports its error once.
// Everything runs on the caller's thread; nothing is locked.
namespace engine::rx {

namespace detail {
template <class T>
struct ObserverState {
    std::function<void(const T&)> onNext;
    std::function<void(const std::string&)> onError;
    std::function<void()> onCompleted;
    bool stopped = false;
};
}  // namespace detail

// The receiving end handed to a subscribe function. Copies share one state.
template <class T>
class Observer {
  public:
    Observer(std::function<void(const T&)> onNext, std::function<void(const std::string&)> onError,
             std::function<void()> onCompleted = {})
        : state_(std::make_shared<detail::ObserverState<T>>()) {
        state_->onNext = std::move(onNext);
        state_->onError = std::move(onError);
        state_->onCompleted = std::move(onCompleted);
    }

    // Each action is moved or copied out before it runs, so it may end or drop this stream.
    void next(const T& value) const {
        if (state_->stopped || !state_->onNext) return;
        auto fn = state_->onNext;
        fn(value);
    }
    void error(const std::string& message) const {
        if (state_->stopped) return;
        state_->stopped = true;
        auto fn = std::move(state_->onError);
        release(*state_);
        if (fn) fn(message);
    }
    void completed() const {
        if (state_->stopped) return;
        state_->stopped = true;
        auto fn = std::move(state_->onCompleted);
        release(*state_);
        if (fn) fn();
    }
    // True once the stream has ended or the subscriber has unsubscribed.
    bool isStopped() const { return state_->stopped; }

  private:
    template <class>
    friend class Observable;
    friend class Subscription;
    // Drops the actions so that what they captured is freed once the stream has ended.
    static void release(detail::ObserverState<T>& s) {
        s.onNext = nullptr;
        s.onError = nullptr;
        s.onCompleted = nullptr;
    }
    std::shared_ptr<detail::ObserverState<T>> state_;
};

// What subscribe returns: lets the subscriber stop listening (values and ends that arrive later
// are dropped). Dropping the Subscription does not unsubscribe.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> stop) : stop_(std::move(stop)) {}
    void unsubscribe() {
        if (stop_) stop_();
        stop_ = nullptr;
    }

  private:
    std::function<void()> stop_;
};

template <class T>
class Observable {
  public:
    using value_type = T;
    using SubscribeFn = std::function<void(const Observer<T>&)>;

    // A stream whose subscribe function is called once per subscription.
    static Observable create(SubscribeFn subscribe) {
        return Observable(std::make_shared<SubscribeFn>(std::move(subscribe)));
    }

    // Emits the values in order, then completes.
    static Observable fromList(std::vector<T> values) {
        auto list = std::make_shared<const std::vector<T>>(std::move(values));
        return create([list](const Observer<T>& o) {
            for (const T& v : *list) {
                if (o.isStopped()) return;
                o.next(v);
            }
            o.completed();
        });
    }

    // Values of all sources as they come; completes when every source has completed; the first
    // error of any source ends the merged stream (later errors are not reported).
    static Observable merge(std::vector<Observable> sources) {
        auto list = std::make_shared<const std::vector<Observable>>(std::move(sources));
        return create([list](const Observer<T>& out) {
            if (list->empty()) {
                out.completed();
                return;
            }
            auto remaining = std::make_shared<std::size_t>(list->size());
            for (const Observable& source : *list) {
                if (out.isStopped()) return;
                source.subscribeObserver(Observer<T>([out](const T& v) { out.next(v); },
                                                     [out](const std::string& e) { out.error(e); },
                                                     [out, remaining] {
                                                         if (--*remaining == 0) out.completed();
                                                     }));
            }
        });
    }

    // Each value transformed by fn.
    template <class F>
    auto map(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        auto self = *this;
        return Observable<U>::create([self, fn](const Observer<U>& out) mutable {
            self.subscribeObserver(Observer<T>([out, fn](const T& v) mutable { out.next(fn(v)); },
                                               [out](const std::string& e) { out.error(e); },
                                               [out] { out.completed(); }));
        });
    }

    // Each value turned into a stream by fn; the values of those streams are merged in arrival
    // order. Completes when this stream and every inner stream have completed.
    template <class F>
    auto flatMap(F fn) const -> std::decay_t<std::invoke_result_t<F&, const T&>> {
        using Inner = std::decay_t<std::invoke_result_t<F&, const T&>>;
        using U = typename Inner::value_type;
        static_assert(std::is_same_v<Inner, Observable<U>>,
                      "flatMap needs a function returning "
                      "an Observable");
        auto self = *this;
        return Inner::create([self, fn](const Observer<U>& out) mutable {
            // Open streams: the source itself plus every inner stream not yet completed.
            auto open = std::make_shared<std::size_t>(1);
            auto closeOne = [out, open] {
                if (--*open == 0) out.completed();
            };
            self.subscribeObserver(Observer<T>(
                [out, fn, open, closeOne](const T& v) mutable {
                    if (out.isStopped()) return;
                    ++*open;
                    fn(v).subscribeObserver(
                        Observer<U>([out](const U& u) { out.next(u); },
                                    [out](const std::string& e) { out.error(e); }, closeOne));
                },
                [out](const std::string& e) { out.error(e); }, closeOne));
        });
    }

    // One value at completion: seed folded with every value by fn(accumulated, value).
    // A failed stream emits nothing but its error.
    template <class A, class F>
    Observable<A> reduce(A seed, F fn) const {
        auto self = *this;
        return Observable<A>::create([self, seed, fn](const Observer<A>& out) mutable {
            auto acc = std::make_shared<A>(seed);
            self.subscribeObserver(
                Observer<T>([acc, fn](const T& v) mutable { *acc = fn(std::move(*acc), v); },
                            [out](const std::string& e) { out.error(e); },
                            [out, acc] {
                                out.next(*acc);
                                out.completed();
                            }));
        });
    }

    Subscription subscribe(std::function<void(const T&)> onNext,
                           std::function<void(const std::string&)> onError,
                           std::function<void()> onCompleted = {}) const {
        Observer<T> observer(std::move(onNext), std::move(onError), std::move(onCompleted));
        subscribeObserver(observer);
        auto state = observer.state_;
        return Subscription([state] {
            state->stopped = true;
            Observer<T>::release(*state);
        });
    }

    // Runs the subscribe function with the given observer (used by operators).
    void subscribeObserver(const Observer<T>& observer) const {
        auto fn = subscribe_;  // the stream may be dropped while it runs
        (*fn)(observer);
    }

  private:
    explicit Observable(std::shared_ptr<SubscribeFn> fn) : subscribe_(std::move(fn)) {}
    std::shared_ptr<SubscribeFn> subscribe_;
};

}  // namespace engine::rx
