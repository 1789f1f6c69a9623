/*
 * Builds the line-entry view of a tracked unit from its record. Plain fields are copied by column
 * name, the three identifiers come from unitIdentifiers, and the captions come from the unit's
 * type.
 */
#include "sales/line_entry.h"

#include "sales/tracked_lines.h"

namespace borvex::sales {

shell::UnitLineView unitLineView(const db::Record& unit) {
    shell::UnitLineView v;
    v.ref = unit.text("ref_art");
    v.imm = unit.text("imm_art");
    v.label = unit.text("pro_li1");
    v.ste = unit.text("num_ste");
    v.dst = unit.text("dat_ste");
    v.dpr = unit.text("dat_per");
    v.type = unit.text("pro_typ");
    const UnitIdentifiers ids = unitIdentifiers(unit);
    v.id1 = ids.id1;
    v.id2 = ids.id2;
    v.pvt = ids.pvt;
    // Captions are set only when identifierCaptions knows the type; otherwise the view keeps its
    // default captions.
    if (const auto captions = identifierCaptions(v.type))
        v.captions = std::array<QString, 3>{captions->id1, captions->id2, captions->pvt};
    v.fimm = unit.text("fou_imm");
    v.fref = unit.text("fou_ref");
    return v;
}

}  // namespace borvex::sales
