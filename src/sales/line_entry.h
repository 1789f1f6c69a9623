#pragma once
// What the line entry of a sales document window shows of a tracked unit (shell/document_window.h
// LineEntryFrame): its reference, immatriculation and label, sterilisation and expiry, type, the
// identifiers of its type with their captions, the supplier's serial and reference.

#include "platform/db/database.h"
#include "shell/document_window.h"

namespace borvex::sales {

shell::UnitLineView unitLineView(const db::Record& unit);

}  // namespace borvex::sales
