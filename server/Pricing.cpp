/*
 * Reprices one order in stages: it reads the order and its items joined to their services, writes
 * each item's amounts back, then stores the order's totals. Prices and flags flow into local Line
 * values, and the sums are built from those already rounded lines, so the stored totals agree with
 * the stored items. An unknown order id changes nothing.
 */
#include "server/Pricing.h"

#include <algorithm>
#include <string>

#include "server/Api.h"

namespace qserver {

void repriceOrder(Db& db, int64_t orderId) {
    bool rush = false;
    int force = 0;
    double tip = 0, taxRate = 0;
    std::optional<int64_t> promoId;
    {
        Query q = db.query(
            "SELECT rush, force_rush_status, tip, tax_rate, promo_id FROM orders WHERE id = ?",
            orderId);
        if (!q.next()) return;
        rush = q.i64(0) != 0;
        force = static_cast<int>(q.i64(1));
        tip = q.f64(2);
        taxRate = q.f64(3);
        promoId = q.optI64(4);
    }
    const bool useRush = rushApplies(rush, force);

    struct Line {
        int64_t id;
        double price, unitprice, provider;
        bool taxable;
    };
    // Lines are collected first so that the SELECT on orderitems is finished before the loop below
    // updates the same table.
    std::vector<Line> lines;
    {
        Query q = db.query(
            "SELECT i.id, i.quantity, i.custom_price, s.custom_pricing, s.price, s.rush_price, "
            "s.provider_price, s.provider_rush_price, s.provider_share, s.taxable "
            "FROM orderitems i JOIN services s ON s.id = i.service_id "
            "WHERE i.order_id = ? ORDER BY i.id",
            orderId);
        while (q.next()) {
            Line line{q.i64(0), 0, 0, 0, q.i64(9) != 0};
            double quantity = q.f64(1);
            // A custom priced item takes its own amount, zero while none is set, and rush has no
            // effect on it. A missing share means half: 80 at quantity 1 pays the provider 40.
            if (q.i64(3)) {
                double custom = q.isNull(2) ? 0 : q.f64(2);
                double share = q.isNull(8) ? 0.5 : q.f64(8);
                line.unitprice = custom;
                line.price = roundMoney(custom * quantity);
                line.provider = roundMoney(line.price * share);
            } else {
                double price = q.f64(4);
                double providerPrice = q.f64(6);
                // A service without a rush price keeps its regular one, and the two columns fall
                // back independently.
                if (useRush && !q.isNull(5)) price = q.f64(5);
                if (useRush && !q.isNull(7)) providerPrice = q.f64(7);
                line.unitprice = price;
                line.price = roundMoney(price * quantity);
                line.provider = roundMoney(providerPrice * quantity);
            }
            lines.push_back(line);
        }
    }

    double prediscount = 0, taxable = 0, provider = 0;
    for (const Line& line : lines) {
        db.run("UPDATE orderitems SET price = ?, unitprice = ?, provider_total = ? WHERE id = ?",
               line.price, line.unitprice, line.provider, line.id);
        prediscount += line.price;
        provider += line.provider;
        if (line.taxable) taxable += line.price;
    }

    double discount = 0;
    if (promoId) {
        Query q = db.query("SELECT amount, type FROM promos WHERE id = ?", *promoId);
        if (q.next()) {
            // A percentage is stored as a fraction: 0.1 takes 10 off 100. A fixed 25 off an order
            // of 20 is cut to 20 by the clamp, so pretax ends at 0 and not at -5.
            discount = q.text(1) == "Percentage" ? prediscount * q.f64(0) : q.f64(0);
            discount = std::clamp(discount, 0.0, prediscount);
        }
    }
    prediscount = roundMoney(prediscount);
    double pretax = roundMoney(prediscount - discount);
    // The discount is spread evenly over taxable and untaxed lines. With 60 of 100 taxable and 10
    // off, the base is 60 * 0.9 = 54. The zero check avoids a division by zero for an order
    // without priced items.
    double taxBase = prediscount > 0 ? taxable * (pretax / prediscount) : 0;
    double tax = roundMoney(taxBase * taxRate);
    double total = roundMoney(pretax + tax + tip);
    // The discount does not reduce provider pay, and the whole tip is added to it.
    double providerTotal = roundMoney(provider + tip);
    db.run(
        "UPDATE orders SET prediscount_total = ?, pretax_total = ?, tax_total = ?, total = ?, "
        "provider_total = ? WHERE id = ?",
        prediscount, pretax, tax, total, providerTotal, orderId);
}

}  // namespace qserver
