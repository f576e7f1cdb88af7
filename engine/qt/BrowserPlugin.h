#pragma once

// The contract between the window runtime and its browser plugin (Qt WebEngine, built as a
// separate module so that the headless runtime, the tests and a build without Qt WebEngine
// never load it). Only standard and Qt types cross it: the plugin knows nothing of the engine.

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace engine::browser {

// What a page reports, on Qt's thread, always after the call that caused it has returned.
struct PageEvents {
    std::function<void(const std::string& url)> started;
    std::function<void(const std::string& url, const std::string& title)> loaded;
    // code: an HTTP status, or Chromium's negative network error number.
    std::function<void(const std::string& url, int code, const std::string& message)> failed;
    std::function<void(const std::string& url)> addressChanged;
    // A link the page cannot show (not http, https, file, data or about): "tel:", "mailto:"...
    std::function<void(const std::string& url)> external;
    // console.log("quillora:" + text) of the engine's own pages.
    std::function<void(const std::string& text)> message;
};

class Page {
  public:
    virtual ~Page() = default;
    // The page's widget, a child of the parent given at creation; hidden until shown.
    virtual QWidget* widget() = 0;
    virtual void load(const std::string& url) = 0;
    // The engine's own pages (the map): a file: base, and remote files (tiles) allowed.
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void reload() = 0;
    virtual bool back() = 0;
    virtual void runScript(const std::string& script) = 0;
    // CSS pixels to widget pixels.
    virtual void setZoom(double factor) = 0;
};

class Browser {
  public:
    virtual ~Browser() = default;  // only once every page is gone
    virtual std::unique_ptr<Page> newPage(QWidget* parent, PageEvents events) = 0;
};

// The plugin's one exported function. flags: Chromium's command-line flags for this process.
// Returns nullptr with the reason in error when the browser cannot start.
using CreateBrowserFn = Browser* (*)(const char* flags, std::string* error);
inline constexpr const char* kCreateBrowserSymbol = "quillora_create_browser";
inline constexpr const char* kPluginFileName = "libquillora_browser.so";

}  // namespace engine::browser
