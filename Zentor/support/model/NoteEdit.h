#pragma once

#include "ZentorCore/support/RowNotes.h"

#include <string>

namespace zentor {

// The row whose note sheet is open: its key and its name as loaded (unmasked; the sheet masks
// it when drawing). Two edits are the same sheet when their keys are.
struct NoteEdit {
    NoteKey key;
    std::string name;

    std::string id() const { return key.storageKey(); }

    friend bool operator==(const NoteEdit&, const NoteEdit&) = default;
};

}  // namespace zentor
