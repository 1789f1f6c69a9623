/*
 * Lists every database the program opens, with its folder and tables. historic.mdb holds the sales
 * tables plus strproduit and strmouvement. proforma.mdb and veldanor.mdb hold the same strface and
 * strfacl tables in different folders. The other and work databases are moved in last.
 */
#include "data/layouts.h"
#include "data/unit_movements.h"

namespace borvex::data {

std::vector<db::DatabaseDef> allDatabases() {
    using db::Folder;
    std::vector<db::DatabaseDef> all;
    all.push_back({"borvex.mdb", Folder::Data, mainTables()});
    all.push_back({"vente.mdb", Folder::Sales, salesTables()});
    // A separate copy, so the extra tables of historic.mdb do not reach vente.mdb.
    auto archive = salesTables();
    archive.push_back(strproduitTable());
    archive.push_back(strmouvementTable());
    all.push_back({"historic.mdb", Folder::Sales, archive});
    all.push_back({"proforma.mdb", Folder::Sales,
                   {documentHeaderTable("strface"), documentLineTable("strfacl")}});
    all.push_back({"veldanor.mdb", Folder::Data,
                   {documentHeaderTable("strface"), documentLineTable("strfacl")}});
    all.push_back({"blent.mdb", Folder::User, {strblTable()}});
    for (auto& d : otherDatabases()) all.push_back(std::move(d));
    for (auto& d : workDatabases()) all.push_back(std::move(d));
    return all;
}

}  // namespace borvex::data
