#pragma once
// Every table layout of every database file, declared once as data.

#include <vector>

#include "platform/db/schema.h"

namespace borvex::data {

// societe.mdb (program folder): the dossier list.
db::TableDef societeTable();
// borvex.mdb (data folder): profile, parameters, articles, units, partners, ...
std::vector<db::TableDef> mainTables();
// strproduit: tracked units; also in historic.mdb, virtuel.mdb and the work copies.
db::TableDef strproduitTable();

// The common header / line layouts of delivery notes, invoices, consignment slips
// (and the invoice tables of proforma.mdb and veldanor.mdb), under a given table name.
db::TableDef documentHeaderTable(const char* name);
db::TableDef documentLineTable(const char* name);
// Transfer slips: a header layout of their own, lines in the common line layout.
db::TableDef transferHeaderTable();
// vente.mdb and historic.mdb share these tables (historic also holds strproduit).
std::vector<db::TableDef> salesTables();
// blent.mdb: delivery addresses (user folder).
db::TableDef strblTable();

// gencode, virtuel, ancillaire, mail, tristk, stocks, compta.
std::vector<db::DatabaseDef> otherDatabases();
// tri, tripro, tridu, documents (work folder).
std::vector<db::DatabaseDef> workDatabases();

// The whole catalogue, by file.
std::vector<db::DatabaseDef> allDatabases();

}  // namespace borvex::data
