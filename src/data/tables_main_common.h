#pragma once
// Helpers and tables of the main database layout shared by the data layout files.

#include <QStringList>

#include "platform/db/schema.h"

namespace borvex::data::detail {

// A plain index named after its table and columns (index names are global in a database file).
db::IndexDef plainIndex(const char* table, const QStringList& columns);

db::TableDef strspecifTable();
db::TableDef strparamTable();
db::TableDef strpanTable();
db::TableDef strlppTable();
db::TableDef strpartipsTable();
db::TableDef strparremTable();
db::TableDef strtarifcltTable();
db::TableDef strparfacTable();
db::TableDef strparrgtTable();
db::TableDef strtauxrepTable();
db::TableDef strmonnaieTable();

db::TableDef strarticleTable();
db::TableDef strartlppTable();
db::TableDef strmvtstkTable();
db::TableDef strconformTable();

db::TableDef strclientTable();
db::TableDef strfournisTable();

}  // namespace borvex::data::detail
