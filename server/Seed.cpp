/*
 * Fills a database with a demo data set: two sites and the users, customers, services, orders,
 * wallet entries, tutorials and time slots that belong to them. seedDemo runs from top to bottom,
 * while the helpers in the unnamed namespace insert the rows, several of them returning the new id
 * for later steps to refer to. The order of steps matters: customers and services come before
 * orders, and an order is priced before its pay is copied into a wallet entry. Order times are
 * offsets from the current hour, so the data looks recent whenever it is created. The tables must
 * exist beforehand.
 */
#include "server/Seed.h"

#include <ctime>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/AsciiCase.h"
#include "server/Crypto.h"
#include "server/OrderStatus.h"
#include "server/Png.h"
#include "server/Pricing.h"
#include "server/Records.h"

namespace qserver {

using nlohmann::json;

namespace {

// Seconds in an hour, typed as 64-bit so that products such as 48 * kHour and sums with Unix times
// are computed in 64 bits.
constexpr int64_t kHour = 3600;

// Filled by position in braces, so the order of the fields is part of the contract: swapping lat
// and lng here would silently move each place on the map. An absent street2 or name is an empty
// string, not a null.
struct Place {
    std::string street, street2, city, state, zip;
    double lat, lng;
    std::string name;
};

// Builds the JSON form in which customers and orders keep an address. Each key is present even
// when its value is empty, and the coordinates stay numbers rather than text.
json addressJson(const Place& p) {
    return {{"name", p.name},    {"address", p.street}, {"address2", p.street2},
            {"city", p.city},    {"state", p.state},    {"zipcode", p.zip},
            {"latitude", p.lat}, {"longitude", p.lng}};
}

// Adds the address to the places table, leaving out the name. addCustomer and addAddress call it
// first, so an address used by either of them also has a row here.
void addPlace(Db& db, const Place& p) {
    db.run(
        "INSERT INTO places (address, address2, city, state, zipcode, latitude, longitude) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        p.street, p.street2, p.city, p.state, p.zip, p.lat, p.lng);
}

// Builds the wording and switches stored in a site's language column. TEXT entries carry their
// wording in label and a fixed false in value, while BOOL entries carry the real setting in value
// and a description in label.
json language(const std::string& order, const std::string& client, const std::string& driver,
              const std::string& time1, const std::string& time2, bool twoEvents, bool payments) {
    auto text = [](const std::string& key, const std::string& label) {
        return json{{"name", key}, {"type", "TEXT"}, {"label", label}, {"value", false}};
    };
    auto flag = [](const std::string& key, const std::string& label, bool on) {
        return json{{"name", key}, {"type", "BOOL"}, {"label", label}, {"value", on}};
    };
    return json::array({text("ORDER", order), text("CLIENT", client), text("DRIVER", driver),
                        text("TIME1", time1), text("TIME2", time2),
                        flag("TWO_EVENTS", "Separate delivery window", twoEvents),
                        flag("PAYMENTS", "Tickets and prices", payments)});
}

// Stores a login and returns its id. The optional arguments let a user go without a radius, a
// rating or views of their own.
int64_t addUser(Db& db, const std::string& email, const std::string& password,
                const std::string& first, const std::string& last, const std::string& role,
                const std::string& phone, int64_t site, int64_t location, bool admin,
                std::optional<double> radius, std::optional<double> rating,
                std::optional<std::string> views) {
    // A fresh salt for each user gives accounts that share the demo password different hashes. The
    // salt and iteration count are stored beside the hash because checking a password later has to
    // repeat the derivation with the same inputs.
    std::string salt = crypto::randomHex(16);
    db.run(
        "INSERT INTO users (email, password_hash, password_salt, password_iterations, first_name, "
        "last_name, role, phone, site_id, location_id, is_admin, service_radius, average_rating, "
        "app_views) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        email, crypto::pbkdf2Hex(password, salt, crypto::kPasswordIterations), salt,
        crypto::kPasswordIterations, first, last, role, phone, site, location, admin, radius,
        rating, views);
    return db.lastInsertId();
}

// Stores a customer and returns the id. The trailing arguments are positional defaults, so a
// caller who wants recurring or suspended must also spell out the account, account id and warning
// before them.
int64_t addCustomer(Db& db, int64_t site, int64_t location, const std::string& first,
                    const std::string& last, const std::string& phone, const Place& place,
                    const std::string& account = "Residential", int64_t accountId = 1,
                    std::optional<std::string> warning = std::nullopt, bool recurring = false,
                    bool suspended = false) {
    addPlace(db, place);
    const std::string email = lowerAscii(first + "." + last + "@example.com");
    db.run(
        "INSERT INTO customers (site_id, location_id, first_name, last_name, email, phone, "
        "commercial_account, commercial_account_id, warning_message, address, is_recurring, "
        "is_suspended) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        site, location, first, last, email, phone, account, accountId, warning,
        addressJson(place).dump(), recurring, suspended);
    return db.lastInsertId();
}

// Adds a service with fixed prices: custom_pricing is 0, and the normal and rush prices are given
// once for the client and once for the provider. partial tells whether a fraction of a unit may be
// ordered.
int64_t addService(Db& db, int64_t site, const std::string& name, const std::string& description,
                   std::optional<std::string> unit, double price, double rushPrice,
                   double providerPrice, double providerRush, bool taxable, bool partial) {
    db.run(
        "INSERT INTO services (site_id, name, description, custom_pricing, price, rush_price, "
        "provider_price, provider_rush_price, unit, taxable, partial_unit) "
        "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
        site, name, description, price, rushPrice, providerPrice, providerRush, unit, taxable,
        partial);
    return db.lastInsertId();
}

// Adds a service whose price is set on each order: custom_pricing is 1, no price columns are
// filled, and the provider's part is stored as a share, such as 0.5 for half. Order items for it
// therefore bring their own custom price.
int64_t addCustomService(Db& db, int64_t site, const std::string& name,
                         const std::string& description, double share, bool taxable) {
    db.run(
        "INSERT INTO services (site_id, name, description, custom_pricing, provider_share, "
        "taxable, partial_unit) VALUES (?, ?, ?, 1, ?, ?, 0)",
        site, name, description, share, taxable);
    return db.lastInsertId();
}

// One line of an order. custom stays empty for services with fixed prices and holds the agreed
// price for the others, as in {sAlter, 1, 18.00}.
struct Item {
    int64_t service;
    double quantity;
    std::optional<double> custom;
};

// Describes an order before it is stored. The constructor takes what each order needs, and the
// chained setters add the rest. They return a reference to the same object, so a chain on a
// temporary must be used within the same statement, as when it is passed straight to addOrder's
// wrappers.
struct OrderSpec {
    OrderSpec(int64_t siteId, int64_t locationId, int64_t customerId, int64_t providerId,
              std::string statusName, int64_t pickupTime, std::optional<int64_t> dropoffTime)
        : site(siteId),
          location(locationId),
          customer(customerId),
          provider(providerId),
          status(std::move(statusName)),
          pickup(pickupTime),
          dropoff(dropoffTime) {}
    // Replaces the whole list instead of appending, so a second call would drop the items of the
    // first.
    OrderSpec& with(std::vector<Item> list) {
        items = std::move(list);
        return *this;
    }
    OrderSpec& rushed() {
        rush = true;
        return *this;
    }
    OrderSpec& request(std::string text) {
        special = std::move(text);
        return *this;
    }
    OrderSpec& promotion(int64_t id) {
        promo = id;
        return *this;
    }
    OrderSpec& tipped(double amount) {
        tip = amount;
        return *this;
    }
    // Takes the text exactly as it will be stored. Callers pass serialized JSON, which lets one
    // demo order carry a doubly encoded address.
    OrderSpec& deliverTo(std::string addressText) {
        deliveryAddress = std::move(addressText);
        return *this;
    }
    // Records the reason alone. The status is not touched, so the caller must also pass
    // "Cancelled" to the constructor.
    OrderSpec& cancelled(std::string reason) {
        cancelReason = std::move(reason);
        return *this;
    }

    // These ids must refer to rows of the same site, since addOrder does not compare them. A
    // provider of 0 marks an order that nobody has taken yet.
    int64_t site, location, customer, provider;
    std::string status;
    // Start of the pickup window in Unix seconds; addOrder puts the end one hour later.
    int64_t pickup;
    // Start of the delivery window, left empty by the second site, which has no separate delivery.
    std::optional<int64_t> dropoff;
    std::vector<Item> items;
    bool rush = false;
    std::string special;
    std::optional<int64_t> promo;
    double tip = 0;
    // Empty means that addOrder builds the name from the customer's.
    std::string name;
    std::optional<std::string> deliveryAddress;
    std::optional<std::string> cancelReason;
};

// Stores an order with its items, has it priced and returns its id. The customer must already be
// stored, because the order takes its address and default name from that row. taxRate is written
// to the order itself, apart from the rate kept on the site.
int64_t addOrder(Db& db, const OrderSpec& o, double taxRate, int64_t now) {
    std::string address, first, last;
    {
        // The inner block ends the life of the query before the inserts below run. The address is
        // copied as it stands, so the order keeps its own copy of the customer's JSON.
        Query q = db.query("SELECT address, first_name, last_name FROM customers WHERE id = ?",
                           o.customer);
        q.next();
        address = q.text(0);
        first = q.text(1);
        last = q.text(2);
    }
    // Without a name of its own, an order for Jane Smith is called "Wash & Fold - Jane Smith".
    std::string name = o.name.empty() ? "Wash & Fold - " + first + " " + last : o.name;
    // Each window lasts an hour: a pickup at 10:00 ends at 11:00, and an order without a dropoff
    // gets no dropoff end either. The creation time is two days before the earlier of now and the
    // pickup, so past orders are never created after their pickup. A pickup 300 hours ago gives a
    // creation time 348 hours ago, and a pickup tomorrow gives one 48 hours ago.
    db.run(
        "INSERT INTO orders (site_id, location_id, customer_id, provider_id, name, status, "
        "pickup_time, pickup_time_end, dropoff_time, dropoff_time_end, special_request, address, "
        "delivery_address, promo_id, rush, tip, tax_rate, cancel_reason, source, created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Website', ?)",
        o.site, o.location, o.customer, o.provider, name, o.status, o.pickup, o.pickup + kHour,
        o.dropoff, o.dropoff ? std::optional<int64_t>(*o.dropoff + kHour) : std::nullopt, o.special,
        address, o.deliveryAddress, o.promo, o.rush, o.tip, taxRate, o.cancelReason,
        std::min(now, o.pickup) - 2 * 24 * kHour);
    int64_t id = db.lastInsertId();
    for (const Item& item : o.items) {
        db.run(
            "INSERT INTO orderitems (order_id, service_id, quantity, custom_price) VALUES (?, ?, "
            "?, ?)",
            id, item.service, item.quantity, item.custom);
    }
    // Pricing gets just the order id, so the order and its items must be stored before this call.
    // The insert above sets no totals; providerPay reads provider_total afterwards.
    repriceOrder(db, id);
    return id;
}

// author is empty for notes by a client or by the system, which have no provider account to point
// to. authorName is stored as text so that these notes still show who wrote them.
void addNote(Db& db, int64_t order, std::optional<int64_t> author, const std::string& authorName,
             const std::string& text, int64_t when, const std::string& type, bool system = false) {
    db.run(
        "INSERT INTO notes (order_id, author_id, author_name, note, creation_time, type, "
        "system_generated) VALUES (?, ?, ?, ?, ?, ?, ?)",
        order, author, authorName, text, when, type, system);
}

// Draws a small demo picture from two colours instead of shipping image files, and stores the PNG
// bytes in the row itself.
void addPhoto(Db& db, int64_t order, int64_t uploader, Rgb a, Rgb b, int64_t when) {
    std::string png = photoPng(a, b);
    db.run(
        "INSERT INTO images (order_id, uploader_id, content_type, data, uploaded) "
        "VALUES (?, ?, 'image/png', ?, ?)",
        order, uploader, Blob{png}, when);
}

// Reads back the provider's pay, so wallet entries match the order rather than repeat a figure by
// hand. Call it after addOrder has priced the order; an unknown id yields 0.
double providerPay(Db& db, int64_t order) {
    Query q = db.query("SELECT provider_total FROM orders WHERE id = ?", order);
    return q.next() ? q.f64(0) : 0;
}

void addTransaction(Db& db, int64_t provider, std::optional<int64_t> order, double amount,
                    const std::string& description, int64_t when, const std::string& status,
                    int64_t pendingTill) {
    db.run(
        "INSERT INTO transactions (provider_id, order_id, amount, description, unixtime, status, "
        "pending_till) VALUES (?, ?, ?, ?, ?, ?, ?)",
        provider, order, amount, description, when, status, pendingTill);
}

int64_t addTutorial(Db& db, int64_t site, const std::string& title, const std::string& description,
                    const std::string& body, bool active) {
    db.run(
        "INSERT INTO tutorials (site_id, title, description, body, is_active) VALUES (?, ?, ?, ?, "
        "?)",
        site, title, description, body, active);
    return db.lastInsertId();
}

// is_complete is derived from whether a completion time was given, so the flag and the time cannot
// contradict each other.
void assign(Db& db, int64_t tutorial, int64_t user, bool required,
            std::optional<int64_t> completed) {
    db.run(
        "INSERT INTO assignments (tutorial_id, user_id, is_required, is_complete, completed_on) "
        "VALUES (?, ?, ?, ?, ?)",
        tutorial, user, required, completed.has_value(), completed);
}

// Saves an address for a user. It does not clear the default flag on the user's other addresses,
// so callers must pass true for one address at most.
int64_t addAddress(Db& db, int64_t user, const Place& p, bool isDefault) {
    addPlace(db, p);
    db.run(
        "INSERT INTO addresses (user_id, name, address, address2, city, state, zipcode, latitude, "
        "longitude, is_default) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        user, p.name, p.street, p.street2, p.city, p.state, p.zip, p.lat, p.lng, isDefault);
    return db.lastInsertId();
}

// Local midnight of the day after now, so slots fall on whole local hours.
int64_t tomorrowMidnight(int64_t now) {
    // The shift by a day comes before the time is cut to midnight, so month and year ends need no
    // special handling.
    time_t t = static_cast<time_t>(now + 24 * kHour);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Has mktime work out whether daylight saving time applies at midnight. The flag left by
    // localtime_r belongs to another hour of the day and could be wrong on a day when the clocks
    // change.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

}  // namespace

// Meant for one run on a database with empty tables, because sites, locations and promotions are
// inserted with the fixed ids 1 and 2 that later rows name directly. All five logins get the same
// password. extraOrders adds bulk orders, and zero or less adds none.
void seedDemo(Db& db, const std::string& password, int extraOrders) {
    const int64_t now = nowSeconds();
    // Whole hours keep the demo's windows tidy.
    const int64_t base = now - now % kHour;
    // Time relative to the start of the current hour. At 10:25 UTC, at(2) is 12:00 and at(-4) is
    // 06:00.
    auto at = [&](int64_t hours) { return base + hours * kHour; };

    db.run(
        "INSERT INTO sites (id, name, order_word, language, app_views, decline_reasons, color, "
        "tax_rate) VALUES (1, 'Brightwash Laundry', 'Order', ?, ?, ?, '#0080FF', 0.08)",
        language("Order", "Client", "Guru", "Pickup", "Delivery", true, true).dump(),
        json{{"all_orders_ui", 2}}.dump(),
        json::array({"Too far from my route", "Schedule conflict", "Order too large", "Other"})
            .dump());
    db.run(
        "INSERT INTO sites (id, name, order_word, language, app_views, decline_reasons, color, "
        "tax_rate) VALUES (2, 'Fernhill Home Services', 'Service Request', ?, ?, '[]', "
        "'#2E9E6B', 0)",
        language("Service Request", "Customer", "Technician", "Appointment", "Completion", false,
                 false)
            .dump(),
        json{{"all_orders_ui", 2}, {"wallet_ui", 0}}.dump());
    // Location 1 belongs to site 1 and location 2 to site 2, so the calls below pass site and
    // location as the pairs 1, 1 and 2, 2.
    db.run(
        "INSERT INTO locations (id, site_id, name, latitude, longitude) "
        "VALUES (1, 1, 'Downtown', 39.7817, -89.6501)");
    db.run(
        "INSERT INTO locations (id, site_id, name, latitude, longitude) "
        "VALUES (2, 2, 'Northside', 41.9400, -87.6550)");

    // The administrator has the same role text as the providers; the is_admin flag makes the
    // difference. The id is not needed further down, hence the cast to void.
    const int64_t admin = addUser(db, "admin@demo.quillora", password, "Adele", "Moreau", "Guru",
                                  "555-0190", 1, 1, true, 15.0, 4.9, std::nullopt);
    const int64_t guru = addUser(db, "guru@demo.quillora", password, "Gus", "Rivera", "Guru",
                                 "555-0142", 1, 1, false, 12.5, 4.8, std::nullopt);
    // The trainee has a service radius but no rating, which covers the case of a provider who has
    // not been rated.
    const int64_t trainee = addUser(db, "trainee@demo.quillora", password, "Tara", "Nguyen", "Guru",
                                    "555-0177", 1, 1, false, 8.0, std::nullopt, std::nullopt);
    const int64_t tech = addUser(db, "tech@demo.quillora", password, "Theo", "Brandt", "Guru",
                                 "555-0233", 2, 2, false, 20.0, 4.5, std::nullopt);
    // A login with the Customer role. It is separate from the customers rows below, which are what
    // orders refer to.
    addUser(db, "customer@demo.quillora", password, "Cara", "Lopez", "Customer", "555-0111", 1, 1,
            false, std::nullopt, std::nullopt, std::nullopt);
    // Makes the demo provider a member of both sites, although the user row names site 1 as its
    // own.
    db.run("INSERT INTO user_sites (user_id, site_id) VALUES (?, 1), (?, 2)", guru, guru);
    (void)admin;

    const Place jane{"12 Main St", "", "Springfield", "IL", "62701", 39.8017, -89.6437, ""};
    const Place robert{"48 Oak Ave", "", "Springfield", "IL", "62702", 39.8123, -89.6302, ""};
    const Place maria{"7 Elm St", "Apt 3", "Springfield", "IL", "62703", 39.7710, -89.6520, ""};
    // Carries a name, unlike the other customers' places. It serves as a customer address and as
    // the source of two delivery addresses.
    const Place hotel{"200 Pier Rd", "",      "Springfield", "IL",
                      "62701",       39.7990, -89.6600,      "Harbor Hotel"};
    const Place olivia{"91 Birch Ln", "", "Springfield", "IL", "62704", 39.7801, -89.6811, ""};
    const Place samuel{"3 Cedar Ct", "", "Springfield", "IL", "62702", 39.8210, -89.6150, ""};
    const Place nora{"15 Lake Shore Dr", "", "Chicago", "IL", "60614", 41.9212, -87.6333, ""};
    const Place ivan{"220 Wells St", "Unit 5", "Chicago", "IL", "60606", 41.8790, -87.6340, ""};
    const Place grace{"9 Maple Rd", "", "Chicago", "IL", "60613", 41.9530, -87.6560, ""};

    const int64_t cJane = addCustomer(db, 1, 1, "Jane", "Smith", "555-0101", jane);
    const int64_t cRobert = addCustomer(db, 1, 1, "Robert", "Johnson", "555-0102", robert,
                                        "Residential", 1, std::nullopt, true);
    // The last two arguments make this customer suspended but not recurring.
    const int64_t cMaria = addCustomer(db, 1, 1, "Maria", "Garcia", "555-0103", maria,
                                       "Residential", 1, std::nullopt, false, true);
    const int64_t cLi = addCustomer(db, 1, 1, "Li", "Wei", "555-0104", hotel, "Harbor Hotel", 4,
                                    "Use the service entrance on Pier Rd.");
    const int64_t cOlivia = addCustomer(db, 1, 1, "Olivia", "Brown", "555-0105", olivia);
    const int64_t cSamuel = addCustomer(db, 1, 1, "Samuel", "Okafor", "555-0106", samuel);
    const int64_t cNora = addCustomer(db, 2, 2, "Nora", "Blake", "555-0201", nora);
    const int64_t cIvan = addCustomer(db, 2, 2, "Ivan", "Petrov", "555-0202", ivan, "Residential",
                                      1, std::nullopt, true);
    const int64_t cGrace = addCustomer(db, 2, 2, "Grace", "Kim", "555-0203", grace);

    // The numbers are the client's normal and rush price, then the provider's: 1.75 and 2.50 a
    // pound against 0.90 and 1.30. The flags make it taxable and sold in fractions, which
    // quantities such as 8.5 and 10.25 rely on.
    const int64_t sWash = addService(db, 1, "Wash & Fold", "Washed, dried and folded", "lb", 1.75,
                                     2.50, 0.90, 1.30, true, true);
    const int64_t sShirt = addService(db, 1, "Dry Cleaning - Shirt", "Pressed, on a hanger",
                                      "shirt", 3.50, 5.00, 1.75, 2.50, true, false);
    const int64_t sComforter = addService(db, 1, "Comforter", "Any size, washed and dried", "item",
                                          25.00, 35.00, 12.00, 17.00, false, false);
    // Priced per job, so the order that uses it supplies 18.00 as the custom price. The 0.5 is the
    // provider's share.
    const int64_t sAlter =
        addCustomService(db, 1, "Alterations", "Hemming and repairs, priced per job", 0.5, true);
    const int64_t sStain =
        addCustomService(db, 1, "Stain Treatment", "Priced by the stain", 0.6, false);
    const int64_t sDeep = addService(db, 2, "Deep Cleaning", "Kitchen, bath and floors", "hour",
                                     45.00, 60.00, 30.00, 40.00, false, true);
    const int64_t sWindow = addService(db, 2, "Window Cleaning", "Inside and out", "window", 8.00,
                                       10.00, 5.00, 6.00, false, false);
    const int64_t sRepair = addCustomService(db, 2, "Repair Visit", "Quoted on site", 0.7, false);

    db.run(
        "INSERT INTO promos (id, site_id, name, amount, message, type) VALUES "
        "(1, 1, 'SPRING', 0.15, 'Spring cleaning sale', 'Percentage'), "
        "(2, 1, 'WELCOME5', 5, 'Welcome gift', 'Fixed')");

    // Must equal the tax_rate in the row of site 1, since orders get their rate from here and not
    // from the site.
    const double tax1 = 0.08;
    // These two wrappers fix the tax rate and the clock for each site. Neither checks the spec, so
    // an order for site 1 has to go through order1 and one for site 2 through order2.
    auto order1 = [&](const OrderSpec& order) { return addOrder(db, order, tax1, now); };
    auto order2 = [&](const OrderSpec& order) { return addOrder(db, order, 0, now); };

    // New orders waiting at the first site's location; one declined by the demo provider.
    using S = OrderSpec;
    order1(S(1, 1, cSamuel, 0, "New", at(5), at(53)).rushed().request("Cold wash only"));
    order1(S(1, 1, cJane, 0, "Waiting for pickup", at(26), at(74)));
    // The id is kept for the declines row below. The order itself stays "New" with provider 0, so
    // a decline leaves it open for others.
    const int64_t declined = order1(S(1, 1, cOlivia, 0, "New", at(3), at(51)));
    order1(S(1, 1, cLi, 0, "Waiting for pickup", at(30), at(78)).request("Hotel linens, 3 bags"));
    db.run("INSERT INTO declines (order_id, provider_id, reason, declined_on) VALUES (?, ?, ?, ?)",
           declined, guru, "Schedule conflict", now - kHour);

    // The demo provider's open orders, every status and spelling.
    order1(S(1, 1, cJane, guru, "Waiting for pickup", at(2), at(50)).request("Fold shirts"));
    order1(S(1, 1, cRobert, guru, "Waiting for Pickup", at(20), at(68)).rushed());
    order1(S(1, 1, cMaria, guru, "New", at(44), at(92)));
    // Kept because notes and a photo are attached to this order later.
    const int64_t picked = order1(S(1, 1, cJane, guru, "Pickup Complete", at(-4), at(44))
                                      .with({{sWash, 8.5, {}}})
                                      .request("Unscented detergent"));
    // A copy, so that renaming it leaves hotel as it was for the delivery address further down. In
    // the next order the inner dump turns the address into JSON text, and the outer one wraps that
    // text as a JSON string with its quotes escaped; a reader has to parse it twice.
    Place office = hotel;
    office.name = "Office";
    // This delivery address arrives encoded twice, as some servers send it.
    order1(S(1, 1, cOlivia, guru, "Pickup Complete", at(-6), at(42))
               .with({{sWash, 12, {}}, {sShirt, 4, {}}})
               .deliverTo(json(addressJson(office).dump()).dump()));
    // Promotion 1 is SPRING, the one named by the system note added to this order later.
    const int64_t promoted = order1(S(1, 1, cRobert, guru, "In progress", at(-20), at(28))
                                        .with({{sWash, 10.25, {}}, {sComforter, 1, {}}})
                                        .promotion(1));
    const int64_t rushed = order1(S(1, 1, cLi, guru, "In Progress", at(-22), at(26))
                                      .with({{sShirt, 6, {}}, {sAlter, 1, 18.00}})
                                      .rushed()
                                      .request("Starch on collars"));
    order1(S(1, 1, cJane, guru, "In Progress", at(-30), at(18)).with({{sWash, 15, {}}}));
    // Here the delivery address is encoded once, the plain counterpart of the doubly encoded one
    // above.
    const int64_t outbound = order1(S(1, 1, cOlivia, guru, "Out for delivery", at(-48), at(2))
                                        .with({{sWash, 9, {}}, {sStain, 1, 7.50}})
                                        .tipped(5.0)
                                        .deliverTo(addressJson(hotel).dump()));
    order1(
        S(1, 1, cRobert, guru, "Pending", at(-50), at(3)).with({{sComforter, 2, {}}}).promotion(2));
    order1(S(1, 1, cMaria, guru, "Out for delivery", at(-40), at(5)).request("No items yet"));

    // Closed orders: finalized (pay pending), complete (paid), cancelled.
    std::vector<int64_t> finalized, complete;
    // Alternates between two clients while stepping back in time: the first is Robert's with
    // pickup at(-120) and 7 pounds, the second Jane's at at(-130) with 8.
    for (int i = 0; i < 3; ++i) {
        finalized.push_back(order1(
            S(1, 1, i % 2 ? cJane : cRobert, guru, "Finalized", at(-120 - 10 * i), at(-72 - 10 * i))
                .with({{sWash, 7.0 + i, {}}})));
    }
    // Each order lies a day further back than the one before, with pickups at -300, -324 and -348
    // hours. Just the first has a tip, so both cases occur among paid orders.
    for (int i = 0; i < 3; ++i) {
        complete.push_back(order1(
            S(1, 1, i % 2 ? cLi : cOlivia, guru, "Complete", at(-300 - 24 * i), at(-250 - 24 * i))
                .with({{sWash, 11.0 + i, {}}, {sShirt, 2, {}}})
                .tipped(i == 0 ? 3.0 : 0.0)));
    }
    order1(S(1, 1, cJane, guru, "Cancelled", at(-200), at(-150)).cancelled("Client cancelled"));
    order1(S(1, 1, cMaria, guru, "Cancelled", at(-90), at(-40))
               .cancelled("Pickup/delivery location changed"));

    // The trainee's orders.
    order1(S(1, 1, cSamuel, trainee, "Waiting for pickup", at(10), at(58)));
    order1(S(1, 1, cSamuel, trainee, "Pickup Complete", at(-3), at(45)).with({{sWash, 6, {}}}));

    // The second site: service requests, no separate delivery window.
    order2(S(2, 2, cGrace, 0, "New", at(4), std::nullopt).request("Gate code 4411"));
    order2(S(2, 2, cGrace, 0, "Waiting for pickup", at(28), std::nullopt));
    order2(S(2, 2, cNora, tech, "Waiting for pickup", at(6), std::nullopt));
    order2(S(2, 2, cIvan, tech, "Pickup Complete", at(-2), std::nullopt).with({{sDeep, 2.5, {}}}));
    const int64_t windows = order2(S(2, 2, cNora, tech, "In Progress", at(-5), std::nullopt)
                                       .with({{sWindow, 12, {}}})
                                       .request("Ladder needed"));
    order2(S(2, 2, cIvan, tech, "Out for delivery", at(-8), std::nullopt)
               .with({{sDeep, 3, {}}, {sRepair, 1, 120.0}}));
    // This id and the next are kept for the technician's wallet, one entry pending and one paid.
    const int64_t techDone =
        order2(S(2, 2, cNora, tech, "Finalized", at(-50), std::nullopt).with({{sWindow, 6, {}}}));
    const int64_t techPaid =
        order2(S(2, 2, cIvan, tech, "Complete", at(-200), std::nullopt).with({{sDeep, 4, {}}}));
    order2(S(2, 2, cNora, tech, "Cancelled", at(-100), std::nullopt)
               .cancelled("Rescheduled at a later time/day"));
    // On hold by the office: the server refuses to move it on.
    const int64_t held = order2(S(2, 2, cIvan, tech, "Pickup Complete", at(-3), std::nullopt)
                                    .with({{sDeep, 2, {}}})
                                    .request("On hold: the client disputes the hours"));
    // addOrder writes 'Website' as the source of each order, so the hold has to be set by an
    // update afterwards.
    db.run("UPDATE orders SET source = ? WHERE id = ?", kOfficeHold, held);

    // Bulk orders for the app's list budgets: every status and spelling, spread over the past
    // and the coming weeks.
    const char* statuses[] = {
        "Waiting for pickup", "Pickup Complete", "In progress", "Out for delivery", "Finalized",
        "Complete",           "Cancelled",       "New",         "In Progress",      "Pending"};
    // The loop picks from this list with i % 4 and from statuses with i % 10, so a change in the
    // length of either list needs the same change in its divisor.
    const int64_t clients[] = {cJane, cRobert, cLi, cOlivia};
    for (int i = 0; i < extraOrders; ++i) {
        const std::string status = statuses[i % 10];
        // Spreads pickups over 600 consecutive hours, from at(-400) for i = 0 to at(199) for i =
        // 599, and then starts over. The date does not depend on the status, so a finished order
        // may lie in the future.
        const int64_t pickup = at(static_cast<int64_t>(i % 600) - 400);
        S order(1, 1, clients[i % 4], guru, status, pickup, pickup + 48 * kHour);
        // Orders still waiting for pickup have nothing weighed yet and stay without items. The
        // others get between 5 and 15 pounds, for example 8 for i = 3.
        if (status != "Waiting for pickup" && status != "New") {
            order.with({{sWash, 5.0 + i % 11, {}}});
        }
        if (status == "Cancelled") order.cancelled("Client cancelled");
        if (i % 7 == 0) order.rushed();
        // The id is dropped, so bulk orders get no wallet entries, reviews, notes or photos, even
        // when they are finalized or complete.
        order1(order);
    }

    // Reviews of paid orders; the last one is not rated.
    db.run(
        "INSERT INTO reviews (order_id, company_rating, driver_rating, comment, time) "
        "VALUES (?, 5, 5, 'Perfect as always', ?), (?, 4, 4, 'Shirts a bit creased', ?), "
        "(?, 5, 5, 'Spotless', ?)",
        complete[0], at(-240), complete[1], at(-220), techPaid, at(-190));

    // Notes and photos.
    addNote(db, picked, std::nullopt, "Jane Smith", "Please use unscented detergent.", at(-5),
            "Customer");
    addNote(db, picked, guru, "Gus Rivera", "Two bags, tagged A12 and A13.", at(-4), "Provider");
    // The last argument marks the note as generated by the system, and the author is left empty to
    // match.
    addNote(db, promoted, std::nullopt, "System", "Promotion SPRING applied.", at(-20), "Provider",
            true);
    addNote(db, outbound, guru, "Gus Rivera", "Stain on the blue dress treated twice.", at(-10),
            "Provider");
    addNote(db, rushed, guru, "Gus Rivera", "Rush requested by the front desk.", at(-21),
            "Provider");
    addNote(db, windows, tech, "Theo Brandt", "Brought the tall ladder.", at(-4), "Provider");
    // Photo times follow the order's own timeline: this one is taken at the pickup hour, at(-4).
    addPhoto(db, picked, guru, {0, 128, 255}, {62, 211, 236}, at(-4));
    addPhoto(db, outbound, guru, {230, 90, 60}, {250, 200, 80}, at(-9));
    addPhoto(db, outbound, guru, {40, 160, 90}, {200, 240, 210}, at(-8));
    addPhoto(db, windows, tech, {120, 90, 200}, {220, 210, 250}, at(-4));

    // Wallets: paid orders settled, finalized ones pending, a bonus and an earlier cash-out.
    for (size_t i = 0; i < complete.size(); ++i) {
        // Pay arrives two hours after the delivery window opens: the first order's window starts
        // at at(-250), its pay is dated at(-248). The waiting period of 72 hours ends at at(-176),
        // which is past, in keeping with the Complete status. The cast keeps the arithmetic
        // signed.
        int64_t when = at(-248 - 24 * static_cast<int64_t>(i));
        addTransaction(db, guru, complete[i], providerPay(db, complete[i]),
                       "Pay for order #" + std::to_string(complete[i]), when, "Complete",
                       when + 72 * kHour);
    }
    for (size_t i = 0; i < finalized.size(); ++i) {
        // The entries are dated 2, 3 and 4 hours back and wait 20, 40 and 60 hours, so they clear
        // at at(18), at(37) and at(56). Those times lie ahead, as Pending requires.
        int64_t when = at(-2 - static_cast<int64_t>(i));
        addTransaction(db, guru, finalized[i], providerPay(db, finalized[i]),
                       "Pay for order #" + std::to_string(finalized[i]), when, "Pending",
                       when + (20 + 20 * static_cast<int64_t>(i)) * kHour);
    }
    addTransaction(db, guru, std::nullopt, 25.0, "Weekend bonus", at(-100), "Complete", 0);
    addTransaction(db, guru, std::nullopt, -40.0, "Cash out to bank account", at(-96), "Complete",
                   0);
    // This entry and the next follow the same pattern for the technician: a paid order with no
    // waiting time, and a finalized one that clears at at(60).
    addTransaction(db, tech, techPaid, providerPay(db, techPaid),
                   "Pay for order #" + std::to_string(techPaid), at(-190), "Complete", 0);
    addTransaction(db, tech, techDone, providerPay(db, techDone),
                   "Pay for order #" + std::to_string(techDone), at(-1), "Pending", at(60));

    // Tutorials: nothing holds the demo provider at the guide; the trainee has one to do.
    const int64_t welcome = addTutorial(
        db, 1, "Welcome to Brightwash", "How orders reach you and how you get paid.",
        "Orders appear under New Orders. Accept the ones you can pick up on time.", true);
    const int64_t fabrics = addTutorial(db, 1, "Handling delicate fabrics",
                                        "Silk, wool and anything labelled dry clean only.",
                                        "Check every label before washing.", true);
    // Inactive on purpose: the demo provider gets it below as required and unfinished, to cover an
    // outdated tutorial. Making it active would leave that provider with an open required
    // tutorial.
    const int64_t old = addTutorial(db, 1, "Old safety checklist", "Replaced by Safety first.",
                                    "This checklist is no longer used.", false);
    const int64_t safety =
        addTutorial(db, 1, "Safety first", "Lifting, driving and hazardous materials.",
                    "Never lift more than 50 lb alone.", true);
    const int64_t calls = addTutorial(db, 2, "Service call basics", "Arriving, quoting, finishing.",
                                      "Call the customer when you are on your way.", true);
    assign(db, welcome, guru, true, at(-400));
    // Optional and unfinished, so it appears as open work without being an obligation.
    assign(db, fabrics, guru, false, std::nullopt);
    assign(db, old, guru, true, std::nullopt);
    // The trainee's one required tutorial that is still open; it is active, unlike the old
    // checklist above.
    assign(db, safety, trainee, true, std::nullopt);
    assign(db, fabrics, trainee, false, std::nullopt);
    assign(db, calls, tech, true, at(-300));

    // Time slots on the next two days.
    const int64_t day1 = tomorrowMidnight(now);
    // Starts from noon of day1 rather than midnight, so that adding 24 hours lands well inside the
    // following day even when a clock change makes a day 23 or 25 hours long.
    const int64_t day2 = tomorrowMidnight(day1 + 12 * kHour);
    // One row for each open hour, stored as the Unix time at which it starts. The gap between 11
    // and 14 leaves the day with two separate blocks.
    for (int hour : {9, 10, 11, 14, 15}) {
        db.run("INSERT INTO provider_times (user_id, moment) VALUES (?, ?)", guru,
               day1 + hour * kHour);
    }
    for (int hour : {8, 9, 10}) {
        db.run("INSERT INTO provider_times (user_id, moment) VALUES (?, ?)", guru,
               day2 + hour * kHour);
    }
    // The technician has slots on the first day and none on the second, which gives a day without
    // openings.
    for (int hour : {10, 11}) {
        db.run("INSERT INTO provider_times (user_id, moment) VALUES (?, ?)", tech,
               day1 + hour * kHour);
    }

    // Saved addresses.
    addAddress(db, guru,
               {"25 Willow Way", "", "Springfield", "IL", "62704", 39.7755, -89.6700, "Home"},
               true);
    // Second address of the same user, so it is not the default; the home address above already
    // is.
    addAddress(
        db, guru,
        {"400 Industrial Pkwy", "Dock 2", "Springfield", "IL", "62703", 39.7600, -89.6300, "Depot"},
        false);
    // Has no name, which covers a saved address that can be shown by its street alone.
    addAddress(db, trainee,
               {"8 Poplar St", "", "Springfield", "IL", "62702", 39.8150, -89.6400, ""}, true);
    addAddress(db, tech, {"77 Clark St", "", "Chicago", "IL", "60610", 41.9000, -87.6310, "Home"},
               true);
}

}  // namespace qserver
