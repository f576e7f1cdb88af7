/*
 * Stores, looks up and deletes secrets by key, in the system keychain where one answers and
 * otherwise in a JSON file holding one object of key to secret. The choice is made lazily: the
 * first call rules the keychain out or tries it, and the outcome settles the backend for later
 * calls. Keychain jobs are asynchronous, so a nested event loop makes each look like a plain
 * blocking call with a time limit. A call whose keychain job fails as unavailable carries on with
 * the file, so the caller still gets an answer.
 */
#include "engine/keystore/Keystore.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/system/SessionBus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

#ifdef QUILLORA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace engine::keystore {

namespace {

// Undecided still lets the keychain be tried. Keychain can later turn into File, but File stays
// until configure() is called again.
enum class Backend { Undecided, Keychain, File };

Options options;
Backend backend = Backend::Undecided;
bool waiting = false;

// What a keychain call came to.
enum class Outcome { Done, NotFound, Refused, Unavailable };

// ---- the private file ----

std::string filePath() {
    return storage::pathFor(options.fallbackFileName, storage::Directory::Documents);
}

nlohmann::json readFile() {
    storage::TextRead text = storage::readTextFile(filePath());
    // A missing or undecodable file reads as an empty table, so the first set() needs no setup.
    if (!text.ok) return nlohmann::json::object();
    json::Decoded d = json::decode(text.text);
    return d.ok && d.value.is_object() ? d.value : nlohmann::json::object();
}

bool writeFile(const nlohmann::json& table) {
    return storage::writeFileAtomically(filePath(), json::encode(table)).ok;
}

void useFile(const char* why) {
    // Keeps the log to one line for each switch, however many calls follow.
    if (backend == Backend::File) return;
    backend = Backend::File;
    log::line(std::string("Keystore: ") + why +
              "; secrets are kept in a file only the user can read");
}

// ---- the keychain ----

#ifdef QUILLORA_HAVE_KEYCHAIN
Outcome run(QKeychain::Job* job) {
    job->setAutoDelete(true);  // deletes itself once finished, even after we stopped waiting
    // Without this QtKeychain may store plain text itself; with it the job fails and our own file
    // takes over.
    job->setInsecureFallback(false);
    QEventLoop wait;
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    // `wait` is the context object, so a job finishing after the timeout no longer reaches this
    // lambda, whose captured locals are gone by then.
    QObject::connect(job, &QKeychain::Job::finished, &wait, [&](QKeychain::Job* j) {
        finished = true;
        error = j->error();
        wait.quit();
    });
    QTimer::singleShot(options.keychainTimeoutMs, &wait, &QEventLoop::quit);
    job->start();
    // The job may already have finished inside start(); entering the loop then would only sit out
    // the timeout.
    if (!finished) {
        waiting = true;
        // User input is held back, but timers and other events still run, so other code can
        // execute before this returns.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        waiting = false;
    }
    if (!finished) return Outcome::Unavailable;
    switch (error) {
        case QKeychain::NoError:
            return Outcome::Done;
        case QKeychain::EntryNotFound:
            return Outcome::NotFound;
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return Outcome::Refused;
        default:
            return Outcome::Unavailable;
    }
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
#endif

bool keychainPossible() {
#ifdef QUILLORA_HAVE_KEYCHAIN
    // Jobs need Qt's event loop, hence an application object.
    return QCoreApplication::instance() != nullptr;
#else
    return false;
#endif
}

// Decides the backend before the first use; true when the keychain is to be tried.
bool tryKeychain() {
    if (backend == Backend::Undecided) {
        if (options.forceFileFallback)
            useFile("file storage was asked for");
        else if (!keychainPossible())
            useFile("no secret service in this build");
        else if (!system::sessionBusNamed())
            useFile("no secret service is reachable (no session bus)");
    }
    return backend != Backend::File;
}

// A keychain outcome that means the service is not there switches to the file for good.
bool keychainAnswered(Outcome outcome) {
    // A timeout counts as unavailable too. NotFound and Refused are answers: they confirm the
    // keychain, and the file is not consulted.
    if (outcome == Outcome::Unavailable) {
        useFile("no secret service is reachable");
        return false;
    }
    backend = Backend::Keychain;
    return true;
}

}  // namespace

void configure(const Options& o) {
    options = o;
    backend = Backend::Undecided;
}

std::optional<std::string> get(const std::string& key) {
#ifdef QUILLORA_HAVE_KEYCHAIN
    if (tryKeychain()) {
        auto* job = new QKeychain::ReadPasswordJob(q(options.service));
        job->setKey(q(key));
        // Shared: a job that outlives its timeout may still finish later.
        auto secret = std::make_shared<std::string>();
        // Connected before run() adds its own handler, and Qt calls slots in connection order, so
        // the secret is filled in before the wait ends.
        QObject::connect(job, &QKeychain::Job::finished, job, [secret](QKeychain::Job* j) {
            *secret = static_cast<QKeychain::ReadPasswordJob*>(j)->textData().toStdString();
        });
        const Outcome outcome = run(job);
        if (keychainAnswered(outcome)) {
            if (outcome == Outcome::Done) return *secret;
            return std::nullopt;
        }
    }
#else
    tryKeychain();
#endif
    const nlohmann::json table = readFile();
    auto it = table.find(key);
    if (it == table.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool set(const std::string& key, const std::string& secret) {
#ifdef QUILLORA_HAVE_KEYCHAIN
    if (tryKeychain()) {
        auto* job = new QKeychain::WritePasswordJob(q(options.service));
        job->setKey(q(key));
        job->setTextData(q(secret));
        const Outcome outcome = run(job);
        if (keychainAnswered(outcome)) return outcome == Outcome::Done;
    }
#else
    tryKeychain();
#endif
    nlohmann::json table = readFile();
    table[key] = secret;
    return writeFile(table);
}

bool remove(const std::string& key) {
#ifdef QUILLORA_HAVE_KEYCHAIN
    if (tryKeychain()) {
        auto* job = new QKeychain::DeletePasswordJob(q(options.service));
        job->setKey(q(key));
        const Outcome outcome = run(job);
        if (keychainAnswered(outcome))
            return outcome == Outcome::Done || outcome == Outcome::NotFound;
    }
#else
    tryKeychain();
#endif
    nlohmann::json table = readFile();
    // An absent key counts as removed, as NotFound does with the keychain.
    if (!table.contains(key)) return true;
    table.erase(key);
    return writeFile(table);
}

// Stays false while the backend is undecided.
bool usingFileFallback() {
    return backend == Backend::File;
}

bool isWaiting() {
    return waiting;
}

}  // namespace engine::keystore
