#pragma once
// The normal purchase prices (strpan) used by the sales statistics: generation from the
// articles and copy of the last purchase price into the normal one.

#include "platform/db/database.h"

namespace borvex::reference {

struct PanReport {
    int updated = 0;  // rows whose last purchase price was refreshed
    int added = 0;    // rows created for articles without one
};

// One row per article reference: an existing row gets the article's last purchase price
// (art_dpa) in pan_pa; a missing one is added with the label, that price and pan_pan 0. Rows of
// vanished articles stay. Runs in one transaction.
PanReport generatePan(db::Database& db);

// pan_pan := pan_pa for every row whose pan_pa is neither empty nor 0; one transaction.
// Returns the number of rows changed.
int copyPaToPan(db::Database& db);

}  // namespace borvex::reference
