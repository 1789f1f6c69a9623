#include "shell/menu_table.h"

namespace borvex::shell {

namespace {

using S = AppState;

MenuEntry entry(const QString& name, const char* caption, const char* parent, EntryKind kind,
                const QString& window = {}, std::vector<Selector> selectors = {}) {
    MenuEntry e;
    e.name = name;
    e.caption = QString::fromUtf8(caption);
    e.parent = QString::fromUtf8(parent);
    e.kind = kind;
    e.window = window;
    e.selectors = std::move(selectors);
    return e;
}

MenuEntry sub(const char* name, const char* caption, const char* parent = "") {
    return entry(name, caption, parent, EntryKind::Submenu);
}

MenuEntry open(const char* name, const char* caption, const char* parent, const QString& window,
               std::vector<Selector> selectors = {}) {
    return entry(name, caption, parent, EntryKind::Open, window, std::move(selectors));
}

// An entry of the generic parameter window T_param: the list it serves in sel_param.
MenuEntry param(const char* name, const char* caption, const char* parent, const char* list) {
    return open(name, caption, parent, QStringLiteral("T_param"), {{&S::sel_param, list}});
}

MenuEntry nothing(const char* name, const char* caption, const char* parent) {
    return entry(name, caption, parent, EntryKind::Nothing);
}

MenuEntry companion(const char* name, const char* caption, const char* parent,
                    const QString& program) {
    return entry(name, caption, parent, EntryKind::Companion, program);
}

MenuEntry only(MenuEntry e, QStringList installations, QString refusal = {}) {
    e.gate = Gate::Installations;
    e.installations = std::move(installations);
    e.refusal = std::move(refusal);
    return e;
}

MenuEntry userFolderKR(MenuEntry e, QString refusal = {}) {
    e.gate = Gate::UserFolderKR;
    e.refusal = std::move(refusal);
    return e;
}

// Statistics entries: mode_menu takes the statistic number, T_staedt opens.
struct Statistic {
    const char* number;
    const char* caption;
};

void statistics(std::vector<MenuEntry>& t, const char* parent,
                std::initializer_list<Statistic> list) {
    for (const Statistic& s : list)
        t.push_back(entry(QStringLiteral("mnu_sta_") + QLatin1String(s.number), s.caption, parent,
                          EntryKind::Open, QStringLiteral("T_staedt"),
                          {{&S::mode_menu, s.number}}));
}

std::vector<MenuEntry> build() {
    const QStringList groupings{"KD", "KJ", "KB", "KF"};
    const QStringList sets{"KB", "KJ"};
    const QStringList pan{"KD", "KF"};
    std::vector<MenuEntry> t;

    // Fichiers
    const char* F = "mnu1_fic";
    t.push_back(sub(F, "&Fichiers"));
    t.push_back(sub("mnu1_fic_clt", "&Clients", F));
    t.push_back(open("mnu1_fic_clt_ges", "&Gestion des clients", "mnu1_fic_clt", "t_cltges"));
    t.push_back(open("mnu1_fic_clt_edt", "&Edition des clients", "mnu1_fic_clt", "t_cltedt"));
    t.push_back(sub("mnu1_fic_fou", "&Fournisseurs", F));
    t.push_back(open("mnu1_fic_fou_ges", "&Gestion des fournisseurs", "mnu1_fic_fou", "T_fouges"));
    t.push_back(open("mnu1_fic_fou_edt", "&Edition des fournisseurs", "mnu1_fic_fou", "T_fouedt"));
    t.push_back(sub("mnu1_fic_art", "&Articles", F));
    t.push_back(open("mnu1_fic_art_ges", "&Gestion des articles", "mnu1_fic_art", "T_artges"));
    t.push_back(open("mnu1_fic_art_edt", "&Edition des articles", "mnu1_fic_art", "T_artedt"));
    t.push_back(open("mnu1_fic_art_gen", "&Gencode", "mnu1_fic_art", "T_gencode"));
    t.push_back(only(open("mnu1_fic_art_ang", "&Libellé en anglais", "mnu1_fic_art", "T_utilit",
                          {{&S::sel_param, "ANG"}}),
                     {"KB"}, kImpossible));
    t.push_back(only(open("mnu1_fic_anc", "a&Ncillaires", F, "AN_base"), sets, kNotAvailable));
    const char* P = "mnu1_fic_par";
    t.push_back(sub(P, "&Paramétres", F));
    t.push_back(param("mnu1_fic_par_dep", "&Dépôts", P, "DEP"));
    t.push_back(only(param("mnu1_fic_par_depf", "famille d&Epôt", P, "FAMD"), groupings));
    t.push_back(param("mnu1_fic_par_fam", "&Famille client", P, "FAM"));
    t.push_back(param("mnu1_fic_par_far", "f&Amille article", P, "FAR"));
    t.push_back(only(param("mnu1_fic_par_anc", "faMille ancillaires", P, "ANC"), sets));
    t.push_back(only(param("mnu1_fic_par_far_reg", "&Regroupement famille articles", P, "REGF"),
                     groupings));
    t.push_back(userFolderKR(param("mnu1_fic_par_sfa", "&Sous -famille article", P, "SFA")));
    t.push_back(param("mnu1_fic_par_fou", "fa&Mille fournisseur", P, "FOU"));
    t.push_back(param("mnu1_fic_par_rep", "&Représentant", P, "REP"));
    t.push_back(open("mnu1_fic_par_com", "c&Ommissions représentant", P, "T_partxrep"));
    t.push_back(param("mnu1_fic_par_exp", "mode &Expédition", P, "EXP"));
    t.push_back(param("mnu1_fac_par_chg", "c&Hirurgien", P, "CHG"));
    t.push_back(open("mnu1_fic_par_lpp", "codes &LPP", P, "T_parlpp"));
    t.push_back(open("mnu1_fic_par_uni", "&Codes TIPS", P, "T_partips"));
    t.push_back(sub("mnu1_fic_par_ncf", "cau&Ses non conformités", P));
    t.push_back(param("mnu1_fic_par_ret", "&Retouchés", "mnu1_fic_par_ncf", "RET"));
    t.push_back(param("mnu1_fic_par_der", "&Dérogés", "mnu1_fic_par_ncf", "DER"));
    t.push_back(param("mnu1_fic_par_reb", "r&Ebutés", "mnu1_fic_par_ncf", "REB"));
    t.push_back(open("mnu1_fic_par_tar", "&Tarifs spéciaux", P, "T_partarif"));
    t.push_back(open("mnu1_fic_par_rem", "r&Emises clients", P, "T_parrem"));
    t.push_back(open("mnu1_fic_par_reg", "&Modes de règlement", P, "T_parrgt"));
    t.push_back(open("mnu1_fic_par_fac", "&Divers facturation", P, "T_parfac"));
    t.push_back(open("mnu1_fic_par_cpt", "&Plan comptable", P, "T_plan"));
    t.push_back(sub("mnu1_fic_par_pan", "&Statistiques : PAN", P));
    t.push_back(only(
        param("mnu1_fic_par_pan1", "&Génération auto des PAN", "mnu1_fic_par_pan", "PAN1"), pan));
    t.push_back(
        only(param("mnu1_fic_par_pan2", "&Mise à jour des PAN", "mnu1_fic_par_pan", "PAN2"), pan));
    t.push_back(open("mnu1_fic_mot", "&Mot de passe", F, "tcmodcs1"));
    t.push_back(nothing("mnu1_fic_spe", "&Code spécifique", F));
    t.push_back(entry("mnu1_fic_qui", "&Quitter", F, EntryKind::Quit));

    // Stocks
    const char* K = "mnu2_stk";
    t.push_back(sub(K, "&Stocks"));
    t.push_back(sub("mnu2_stk_pro", "&Entrées en stock produits suivis", K));
    t.push_back(
        open("mnu2_stk_pro_ges", "&Gestion des entrées en stock", "mnu2_stk_pro", "T_proges"));
    t.push_back(open("mnu2_stk_pro_edt", "&Edition des produits", "mnu2_stk_pro", "T_proedt"));
    t.push_back(sub("mnu2_stk_nsv", "e&Ntrées en stock  produits non suivis", K));
    t.push_back(open("mnu2_stk_nsv_ges", "&Gestion des entrées / sorties de stock", "mnu2_stk_nsv",
                     "T_nsvges"));
    t.push_back(
        open("mnu2_stk_nsv_edt", "&Edition des mouvements de stock", "mnu2_stk_nsv", "T_nsvedt"));
    t.push_back(open("mnu2_stk_cal", "&Recalcul du stock des produits suivis", K, "T_procal"));
    t.push_back(userFolderKR(open("mnu2_stk_calns", "recalcul &Du stock des produits non suivis", K,
                                  "T_procalns", {{&S::mode_menu, "C"}}),
                             kConsultKalmo));
    t.push_back(sub("mnu2_stk_edt", "ed&Itions diverses", K));
    t.push_back(open("mnu2_stk_edt_inv", "&Inventaire", "mnu2_stk_edt", "T_stkedt"));
    t.push_back(open("mnu2_stk_arc_pro", "&Archivage des produits", K, "T_arcpro"));
    t.push_back(open("mnu2_stk_rea_pro", "&Réactualisation produits", K, "T_reapro"));

    // Ventes
    const char* V = "mnu_vte";
    t.push_back(sub(V, "&Ventes"));
    t.push_back(sub("mnu_vte_pro", "&Proformas", V));
    t.push_back(open("mnu_vte_pro_ges", "&Gestion des proformas", "mnu_vte_pro", "T_gespro"));
    t.push_back(open("mnu_vte_pro_edt", "&Réédition des proformas", "mnu_vte_pro", "T_docedt4",
                     {{&S::mode_edt, "RED"}}));
    t.push_back(sub("mnu_vte_btr", "&Bons de transfert", V));
    t.push_back(open("mnu_vte_btr_ges", "&Gestion des bons de transfert", "mnu_vte_btr", "T_btrges",
                     {{&S::type_doc, "BTR"}}));
    t.push_back(open("mnu_vte_btr_edt", "&Réédition des bons de transfert", "mnu_vte_btr",
                     "T_btredt", {{&S::type_doc, "BTR"}, {&S::mode_edt, "RED"}}));
    t.push_back(sub("mnu_vte_liv", "bons de &Livraison", V));
    t.push_back(open("mnu_vte_liv_ges", "&Gestion des bons de livraison", "mnu_vte_liv",
                     "T_gestion", {{&S::type_doc, "LIV"}}));
    t.push_back(entry("mnu_vte_liv_edt", "&Réédition des bons de livraison", "mnu_vte_liv",
                      EntryKind::DeliveryReprint, {},
                      {{&S::type_doc, "LIV"}, {&S::mode_edt, "RED"}}));
    t.push_back(sub("mnu_vte_fac", "&Factures / avoirs", V));
    t.push_back(entry("mnu_vte_fac_ges", "&Gestion des factures", "mnu_vte_fac",
                      EntryKind::InvoiceEntry, QStringLiteral("T_gestion"),
                      {{&S::type_doc, "FAC"}, {&S::mode_menu, "F"}}));
    t.push_back(entry("mnu_vte_avo_ges", "gestion des &Avoirs", "mnu_vte_fac",
                      EntryKind::InvoiceEntry, QStringLiteral("T_gestion"),
                      {{&S::type_doc, "AVO"}, {&S::mode_menu, "F"}}));
    t.push_back(entry("mnu_vte_fac_edt", "&Réédition des factures / avoirs", "mnu_vte_fac",
                      EntryKind::InvoiceReprint, {},
                      {{&S::type_doc, "FAC"}, {&S::mode_edt, "RED"}, {&S::mode_menu, "R"}}));
    t.push_back(open("mnu_vte_fac_ext", "&Edition extrait de factures", "mnu_vte_fac", "T_docext"));
    t.push_back(nothing("mnu_vte_fac_nul", "__________________________", "mnu_vte_fac"));
    t.push_back(open("mnu_vte_fac_cpt", "&Transfert en comptabilité", "mnu_vte_fac", "T_trsfac"));
    t.push_back(sub("mnu_vte_csg", "bons de &Consignation", V));
    t.push_back(open("mnu_vte_csg_ges", "&Gestion des bons de consignation", "mnu_vte_csg",
                     "T_gestion", {{&S::type_doc, "CSG"}}));
    t.push_back(open("mnu_vte_avc_ges", "gestion des &Avoirs/Bons C.", "mnu_vte_csg", "T_gestion",
                     {{&S::type_doc, "AVG"}}));
    t.push_back(entry("mnu_vte_csg_edt", "&Réédition des bons de consignation", "mnu_vte_csg",
                      EntryKind::ConsignmentReprint, {},
                      {{&S::type_doc, "CSG"}, {&S::mode_edt, "RED"}}));
    t.push_back(sub("mnu_vte_arc", "&Archivage", V));
    t.push_back(open("mnu_vte_arc_btr", "archivage des bons de &Transfert", "mnu_vte_arc",
                     "T_arcbtr", {{&S::type_doc, "BTR"}}));
    t.push_back(open("mnu_vte_arc_liv", "archivage des &Bons de livraison", "mnu_vte_arc",
                     "T_arcdoc", {{&S::type_doc, "LIV"}}));
    t.push_back(open("mnu_vte_arc_fac", "archivage des &Factures", "mnu_vte_arc", "T_arcdoc",
                     {{&S::type_doc, "FAC"}}));
    t.push_back(open("mnu_vte_arc_csg", "archivage des bons de &Consignation", "mnu_vte_arc",
                     "T_arcdoc", {{&S::type_doc, "CSG"}}));
    t.push_back(sub("mnu_vte_rea", "&Réactualisation", V));
    t.push_back(open("mnu_vte_rea_btr", "réactualisation des bons de &Transfert", "mnu_vte_rea",
                     "T_reabtr", {{&S::type_doc, "BTR"}}));
    t.push_back(open("mnu_vte_rea_liv", "réactualisation des &Bons de livraison", "mnu_vte_rea",
                     "T_reafac", {{&S::type_doc, "LIV"}}));
    t.push_back(open("mnu_vte_rea_fac", "réactualisation des &Factures", "mnu_vte_rea", "T_reafac",
                     {{&S::type_doc, "FAC"}}));
    t.push_back(open("mnu_vte_rea_csg", "réactualisation des bons de &Consignation", "mnu_vte_rea",
                     "T_reafac", {{&S::type_doc, "CSG"}}));
    t.push_back(sub("mnu_vte_int", "&Intégration de Bons Livraison", V));
    t.push_back(open("mnu_vte_int_bld", "&Bon livraison / disquette", "mnu_vte_int", "T_livdk"));
    t.push_back(open("mnu_vte_int_dbl", "&disquette / produits", "mnu_vte_int", "T_dkliv"));
    t.push_back(open("mnu_vte_extract", "&Extraction BL Vers nouveau logiciel", V, "T_extract"));

    // Statistiques
    const char* T = "mnu_edt_sta";
    t.push_back(sub(T, "&Statistiques"));
    t.push_back(sub("mnu_sta_clt", "&Clients", T));
    statistics(t, "mnu_sta_clt",
               {{"1", "c.a. par &Clients  "},
                {"5", "c.a. par clients /  &Articles"},
                {"51", "c.a. par clients /&Famille Articles"},
                {"52", "c.a. par clients / &Famille Articles/ N° fact"}});
    t.push_back(sub("mnu_sta_fam", "&Famille clients", T));
    statistics(t, "mnu_sta_fam",
               {{"4", "c.a. &Famille clients"},
                {"8", "c.a. famille clients  / &Clients"},
                {"11", "c.a. famille clients / &Articles"}});
    t.push_back(sub("mnu_sta_art", "&Articles", T));
    statistics(t, "mnu_sta_art",
               {{"2", "c.a. par &Articles"}, {"6", "c.a. par articles / &Clients"}});
    t.push_back(sub("mnu_sta_faa", "fa&Mille articles", T));
    statistics(t, "mnu_sta_faa",
               {{"3", "c.a. par &Familles articles"},
                {"7", "c.a. par familles articles / &Articles"},
                {"12", "c.a. par familles articles / &Clients"}});
    t.push_back(sub("mnu_sta_rep", "&Représentant", T));
    statistics(t, "mnu_sta_rep",
               {{"9", "c.a. par &Représentant"}, {"10", "c.a. par représentant / &Clients"}});
    t.push_back(sub("mnu_sta_chr", "c&Hirurgien", T));
    statistics(t, "mnu_sta_chr",
               {{"13", "c.a. par &Chirurgien"}, {"14", "c.a. par chirurgien / &Articles"}});
    t.push_back(sub("mnu_sta_dep", "&Département", T));
    statistics(t, "mnu_sta_dep",
               {{"15", "c.a. par &Département"},
                {"16", "c.a. par département/ &Articles"},
                {"17", "c.a. par département/ &Clients"}});
    statistics(t, T, {{"99", "&Cumul par mois"}, {"98", "&Imputations Comptables"}});
    t.push_back(sub("mnu_sta_fou", "&Fournisseur", T));
    statistics(t, "mnu_sta_fou",
               {{"97", "c.a. par &Fournisseur"}, {"96", "c.a. par fournisseur/&Articles"}});

    // Editions diverses
    const char* D = "mnu_edt_div";
    t.push_back(sub(D, "&Editions diverses"));
    t.push_back(open("mnu_div_rel", "&Relevés de facture", D, "T_reledt"));
    t.push_back(open("mnu_div_ech", "&Edition factures/date echeance", D, "T_echedt"));
    t.push_back(sub("mnu_div_pro", "&Tracabilité des produits", D));
    t.push_back(open("mnu_div_tra", "&Tracabilité des produits(posés)", "mnu_div_pro", "T_tracab"));
    t.push_back(
        open("mnu_div_imm", "&Tracabilité d'une immatriculation", "mnu_div_pro", "T_traimm"));
    t.push_back(sub("mnu_div_vir", "tracabilité des produits(posés) &Virtuels", D));
    t.push_back(open("mnu_div_tra_vir", "&Tracabilité des produits(posés) virtuels", "mnu_div_vir",
                     "T_tracabv"));
    t.push_back(open("mnu_div_imm_vir", "&Tracabilité d'une immatriculation virtuelle",
                     "mnu_div_vir", "T_traimmv"));
    t.push_back(open("mnu_div_com", "&Commissions représentants", D, "T_comrep"));
    t.push_back(open("mnu_div_eti", "&Génération étiquettes", D, "T_etiedt"));
    t.push_back(only(open("mnu_div_edteti", "&Edition etiquettes", D, "T_etibarre"), {"KE", "KL"}));
    t.push_back(companion("mnu_div_dba", "g&Enération étiq/disk vers dbase", D, "etiq.exe"));

    // Boite à outils
    const char* U = "mnu_util";
    t.push_back(sub(U, "&Boite à outils"));
    t.push_back(open("mnu_util_reindex", "&Réparation et compactage", U, frames::kRepair));
    t.push_back(sub("mnu_util_num", "&Changement de numérotation", U));
    t.push_back(open("mnu_util_num_btr", "&Bons de transfert", "mnu_util_num", frames::kRenumber,
                     {{&S::sel_param, "BTR"}}));
    t.push_back(open("mnu_util_num_liv", "bons de &Livraison", "mnu_util_num", frames::kRenumber,
                     {{&S::sel_param, "LIV"}}));
    t.push_back(open("mnu_util_num_fac", "&Factures", "mnu_util_num", frames::kRenumber,
                     {{&S::sel_param, "FAC"}}));
    t.push_back(open("mnu_util_num_csg", "bons de &Consignation", "mnu_util_num", frames::kRenumber,
                     {{&S::sel_param, "CSG"}}));
    t.push_back(open("mnu_util_num_pro", "&Proformas", "mnu_util_num", frames::kRenumber,
                     {{&S::sel_param, "PRO"}}));
    t.push_back(open("mnu_util_pro", "&Modif des produits à partir des articles", U, "T_utilit",
                     {{&S::sel_param, "PRO"}}));
    t.push_back(
        open("mnu_util_pro_famd", "&Modif des produits / famille depot", U, frames::kDepotFamily));
    t.push_back(open("mnu_util_stk", "&Recalcul stocks/pamp produits suivis", U, "T_utilit",
                     {{&S::sel_param, "STK"}}));
    t.push_back(open("mnu_util_pro_fam_art", "&Modif d'un code famille article", U, "T_utilit",
                     {{&S::sel_param, "FAM"}}));
    t.push_back(companion("mnu_utiliti", "&Utilitaires", U, "UTILITAIRE.EXE"));

    // Top-level entries without submenu.
    t.push_back(open("sauve_garde", "&Sauvegarde sur disque amovible", "", frames::kBackup));
    t.push_back(only(companion("mnu_gest", "&Gestion commandes ", "", "ZOLMEK.EXE"),
                     {"KB", "KJ", "KA", "KF", "KD"}, kNotAvailable));
    return t;
}

}  // namespace

const std::vector<MenuEntry>& menuTable() {
    static const std::vector<MenuEntry> table = build();
    return table;
}

const MenuEntry* findEntry(const QString& name) {
    for (const MenuEntry& e : menuTable())
        if (e.name == name) return &e;
    return nullptr;
}

const QStringList& loginGatedMenus() {
    static const QStringList names{"mnu1_fic",    "mnu2_stk", "mnu_vte",     "mnu_edt_sta",
                                   "mnu_edt_div", "mnu_util", "sauve_garde", "mnu_gest"};
    return names;
}

}  // namespace borvex::shell
