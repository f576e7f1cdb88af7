#pragma once

#include <string>
#include <vector>

#include "core/Consts.h"

// Keeps `login_obj` in the save file and loads the data files shipped with the app into
// `data_obj`.
class DataManager {
  public:
    // Reads the save file into login_obj. A missing file, or one that does not decode to a
    // table, leaves login_obj empty ("Loading: fail!", then why: no file yet, as at the first
    // start or after a run that ended without saving, or a damaged one).
    void loadData();
    // Writes login_obj to the save file, whole or not at all. The first failure of a run is
    // also told to the provider in an alert ("Saving: fail!" and the reason go to the log each
    // time).
    void saveData();

    static constexpr const char* kSaveFailedTitle = "Could not save";
    static constexpr const char* kSaveFailedText =
        "Quillora could not save its data on this phone, so some of it may be lost when the app "
        "closes. Please check that the phone has free storage space.";
    // Loads each entry: a raw entry as its text (nothing when missing), any other as decoded
    // JSON (an empty table when missing or not JSON).
    void loadExternalData(const std::vector<ExternalDataEntry>& entries);

  private:
    bool toldSaveFailure_ = false;
};

extern DataManager* dataManager;
