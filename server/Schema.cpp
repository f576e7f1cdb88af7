/*
 * Creates the server's SQLite tables and indexes and brings an older database up to the present
 * layout. createSchema first runs the whole script, which only adds what does not exist yet, and
 * then uses hasColumn to find out whether the tokens table still lacks its newer column. Running
 * it again on a finished database changes nothing, so it needs no stored version number.
 */
#include "server/Schema.h"

namespace qserver {

namespace {

// IF NOT EXISTS skips a table that is already there, whatever its columns, so a column added to
// this text reaches new databases only; existing ones need an ALTER step in createSchema as well.
// NOT NULL matters to the record builders, which read many of those columns without a null test,
// so loosening one means adding a test there. orders.provider_id has no REFERENCES because its
// default 0, meaning no provider, is not a user. Several TEXT columns, such as app_views and
// decline_reasons, hold JSON, which is why their defaults are '{}' and '[]'.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sites (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, order_word TEXT NOT NULL,
  language TEXT NOT NULL, app_views TEXT NOT NULL DEFAULT '{}',
  decline_reasons TEXT NOT NULL DEFAULT '[]', color TEXT NOT NULL DEFAULT '#0080FF',
  tax_rate REAL NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS locations (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL REFERENCES sites(id), name TEXT NOT NULL,
  latitude REAL, longitude REAL);
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL, password_salt TEXT NOT NULL, password_iterations INTEGER NOT NULL,
  first_name TEXT NOT NULL, last_name TEXT NOT NULL, role TEXT NOT NULL, phone TEXT,
  site_id INTEGER NOT NULL REFERENCES sites(id), location_id INTEGER REFERENCES locations(id),
  is_admin INTEGER NOT NULL DEFAULT 0, service_radius REAL, average_rating REAL,
  app_views TEXT);
CREATE TABLE IF NOT EXISTS user_sites (
  user_id INTEGER NOT NULL REFERENCES users(id), site_id INTEGER NOT NULL REFERENCES sites(id),
  PRIMARY KEY (user_id, site_id));
CREATE TABLE IF NOT EXISTS tokens (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
  site_id INTEGER NOT NULL REFERENCES sites(id), token_hash TEXT NOT NULL UNIQUE,
  created INTEGER NOT NULL, last_used INTEGER NOT NULL, source TEXT NOT NULL,
  login_id INTEGER);
CREATE TABLE IF NOT EXISTS password_resets (
  id INTEGER PRIMARY KEY, email TEXT NOT NULL, requested INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS customers (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL REFERENCES sites(id),
  location_id INTEGER NOT NULL REFERENCES locations(id), first_name TEXT NOT NULL,
  last_name TEXT NOT NULL, email TEXT, phone TEXT, commercial_account TEXT NOT NULL,
  commercial_account_id INTEGER NOT NULL DEFAULT 1, warning_message TEXT,
  address TEXT NOT NULL, is_recurring INTEGER NOT NULL DEFAULT 0,
  is_suspended INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS promos (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL, name TEXT NOT NULL, amount REAL NOT NULL,
  message TEXT, type TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS services (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL REFERENCES sites(id), name TEXT NOT NULL,
  description TEXT NOT NULL, custom_pricing INTEGER NOT NULL DEFAULT 0, price REAL,
  rush_price REAL, provider_price REAL, provider_rush_price REAL, provider_share REAL,
  unit TEXT, taxable INTEGER NOT NULL DEFAULT 0, partial_unit INTEGER NOT NULL DEFAULT 0,
  scope TEXT NOT NULL DEFAULT 'site');
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL REFERENCES sites(id),
  location_id INTEGER NOT NULL REFERENCES locations(id),
  customer_id INTEGER NOT NULL REFERENCES customers(id),
  provider_id INTEGER NOT NULL DEFAULT 0, created_by INTEGER, name TEXT NOT NULL,
  status TEXT NOT NULL, pickup_time INTEGER, pickup_time_end INTEGER,
  dropoff_time INTEGER, dropoff_time_end INTEGER, special_request TEXT,
  address TEXT, delivery_address TEXT, promo_id INTEGER REFERENCES promos(id),
  rush INTEGER NOT NULL DEFAULT 0, force_rush_status INTEGER NOT NULL DEFAULT 0,
  tip REAL NOT NULL DEFAULT 0, tax_rate REAL NOT NULL DEFAULT 0,
  total REAL NOT NULL DEFAULT 0, provider_total REAL NOT NULL DEFAULT 0,
  pretax_total REAL NOT NULL DEFAULT 0, prediscount_total REAL NOT NULL DEFAULT 0,
  tax_total REAL NOT NULL DEFAULT 0, cancel_reason TEXT, source TEXT,
  send_notification INTEGER NOT NULL DEFAULT 1, created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS orders_by_provider ON orders(provider_id);
CREATE INDEX IF NOT EXISTS orders_by_location ON orders(location_id, provider_id);
CREATE INDEX IF NOT EXISTS orders_by_site ON orders(site_id, id);
CREATE TABLE IF NOT EXISTS orderitems (
  id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
  service_id INTEGER NOT NULL REFERENCES services(id), quantity REAL NOT NULL,
  custom_price REAL, price REAL NOT NULL DEFAULT 0, unitprice REAL NOT NULL DEFAULT 0,
  provider_total REAL NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS items_by_order ON orderitems(order_id);
CREATE TABLE IF NOT EXISTS declines (
  order_id INTEGER NOT NULL REFERENCES orders(id), provider_id INTEGER NOT NULL,
  reason TEXT NOT NULL, declined_on INTEGER NOT NULL, PRIMARY KEY (order_id, provider_id));
CREATE TABLE IF NOT EXISTS reviews (
  id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL UNIQUE REFERENCES orders(id),
  company_rating INTEGER, driver_rating INTEGER, comment TEXT, time INTEGER);
CREATE TABLE IF NOT EXISTS notes (
  id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id), author_id INTEGER,
  author_name TEXT NOT NULL, note TEXT NOT NULL, creation_time INTEGER NOT NULL,
  type TEXT NOT NULL, system_generated INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS notes_by_order ON notes(order_id);
CREATE TABLE IF NOT EXISTS images (
  id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
  uploader_id INTEGER, content_type TEXT NOT NULL, data BLOB NOT NULL, uploaded INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS images_by_order ON images(order_id);
CREATE TABLE IF NOT EXISTS transactions (
  id INTEGER PRIMARY KEY, provider_id INTEGER NOT NULL REFERENCES users(id),
  order_id INTEGER REFERENCES orders(id), amount REAL NOT NULL, description TEXT NOT NULL,
  unixtime INTEGER NOT NULL, is_active INTEGER NOT NULL DEFAULT 1,
  status TEXT NOT NULL, pending_till INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tutorials (
  id INTEGER PRIMARY KEY, site_id INTEGER NOT NULL, title TEXT NOT NULL,
  description TEXT NOT NULL, body TEXT NOT NULL, is_active INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS assignments (
  id INTEGER PRIMARY KEY, tutorial_id INTEGER NOT NULL REFERENCES tutorials(id),
  user_id INTEGER NOT NULL REFERENCES users(id), is_required INTEGER NOT NULL DEFAULT 0,
  is_complete INTEGER NOT NULL DEFAULT 0, completed_on INTEGER);
CREATE TABLE IF NOT EXISTS provider_times (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
  moment INTEGER NOT NULL, UNIQUE (user_id, moment));
CREATE TABLE IF NOT EXISTS addresses (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), name TEXT,
  address TEXT NOT NULL, address2 TEXT, city TEXT, state TEXT, zipcode TEXT,
  latitude REAL, longitude REAL, is_default INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS places (
  id INTEGER PRIMARY KEY, address TEXT NOT NULL, address2 TEXT, city TEXT, state TEXT,
  zipcode TEXT, latitude REAL NOT NULL, longitude REAL NOT NULL);
)SQL";

bool hasColumn(Db& db, const char* table, const std::string& column) {
    Query q = db.query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", table, column);
    return q.next();
}

}  // namespace

void createSchema(Db& db) {
    // Has to run before the column check: on an empty database the tokens table would not exist
    // yet, hasColumn would answer false and the ALTER below would fail. After this line a new
    // database already has login_id from the script, so only an older one enters the branch.
    db.execScript(kSchema);
    // The sign-in a token came from; older tokens each stand for a sign-in of their own.
    if (!hasColumn(db, "tokens", "login_id")) {
        // ADD COLUMN leaves NULL in the rows that are already there, and the UPDATE fills them in:
        // token 5 gets login_id 5, so no two old tokens share a sign-in. The UPDATE must stay
        // inside this branch. Run on every start, it would overwrite the login_id of newer tokens
        // and split up those that belong to one sign-in.
        db.execScript(
            "ALTER TABLE tokens ADD COLUMN login_id INTEGER; "
            "UPDATE tokens SET login_id = id;");
    }
}

}  // namespace qserver
