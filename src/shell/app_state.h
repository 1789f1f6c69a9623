#pragma once
// The program-wide variables. One instance lives as long as the program (tests build their
// own); windows pass each other nothing else. Texts start empty, flags false, numbers zero.

#include <QString>
#include <initializer_list>

namespace borvex::shell {

// The installation code is one of these (exact two-letter equality): oneOf(cod_inst, {"KB", "KJ"}).
inline bool oneOf(const QString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

// Modification / creation in progress, one pair per family of record windows.
struct EditFlags {
    bool modif = false;
    bool ajout = false;
    void clear() { modif = ajout = false; }
    bool busy() const { return modif || ajout; }
};

// What the window opening a print window tells it, for that one load (loadPrintWindow of
// shell/print_opening.h hands it over and takes it back, so no later print inherits it): the
// documents file it prints from and the entry window it hides while it is open and shows again
// after a print of the document just entered.
struct PrintOrigin {
    bool nonTracked = false;  // the non-tracked articles' documents of veldanor.mdb
    QString entryWindow = QStringLiteral("T_gestion");
    // Mode "EDT": the year (fac_aa) of the document num_deb; numbers repeat from year to year.
    // Empty: the newest document of the number.
    QString year;

    // The sales documents of vente.mdb, entered in T_gestion: the default.
    static PrintOrigin salesDocuments() { return {}; }
    // The invoices and credit notes of veldanor.mdb, entered in T_veldanor.
    static PrintOrigin nonTrackedDocuments() {
        return {true, QStringLiteral("T_veldanor"), QString()};
    }
};

struct AppState {
    // Folders: every one but rep_prg ends with "\" (used as a plain prefix).
    QString rep_prg;
    QString rep_tri;
    QString rep_don;
    QString rep_uti;
    QString rep_alt;

    // Dossier identity.
    QString cod_inst;
    QString cod_acc;
    QString cod_uti;

    // Profile (strspecif).
    QString nom_soc;
    QString pied_doc;
    QString mon_soc;
    QString mon_cpt;
    QString opt_btl;
    QString opt_cdc;
    QString opt_cns;

    // Selectors set by the menu.
    QString type_doc;
    QString mode_menu;
    QString mode_edt;
    QString sel_param;

    // Hand-over values.
    QString num_deb;
    QString num_fin;
    QString num_edt;
    QString imm_visu;
    QString ref_visu;
    QString fic_exbl;
    qint32 nbr_sel = 0;
    QString mot_ges;
    PrintOrigin print_origin;

    // A list print under way (set before the print dialog, cleared when it is cancelled or
    // fails); kept for the windows that may want to know.
    bool edt_cours = false;

    // Edit state per window family.
    EditFlags gen;  // modif_gen / ajout_gen
    EditFlags par;  // modif_par / ajout_par
    EditFlags art;
    EditFlags clt;
    EditFlags fou;
    EditFlags pro;
    EditFlags nsv;
    EditFlags btr;
    EditFlags fac;
    EditFlags liv;
    EditFlags csg;
    EditFlags prf;
};

// Installation KA with access code KR and a user code: the variant with a user folder per
// workstation, third label on document lines and delivery addresses in blent.mdb.
inline bool isUserFolderKR(const AppState& s) {
    return s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR") &&
           !s.cod_uti.isEmpty();
}

// Which form of the sales-database location rule a window applies.
enum class SalesRule {
    Full,              // alternate folder, then user folder, then data folder
    WithoutAlternate,  // proforma.mdb and windows that skip the first step
    WithoutUser,       // windows that skip the user-folder step
    DataOnly,
};

// Folder (a prefix ending with "\") of vente.mdb / historic.mdb / proforma.mdb.
QString salesFolder(const AppState& s, SalesRule rule = SalesRule::Full);
// blent.mdb always lies in the user folder.
inline QString blentFolder(const AppState& s) {
    return s.rep_uti;
}

}  // namespace borvex::shell
