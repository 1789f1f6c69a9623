#pragma once
// The accounting piece of one printed invoice or credit note, built from the totals its print
// stored (never recomputed) and from the revenue accounts of its lines; no database here, so the
// transfer run writes what this returns and tests check it without files.

#include <QString>
#include <optional>
#include <vector>

namespace borvex::accounting {

inline const QString kSalesJournal = QStringLiteral("02");
inline const QString kUnknownAccount = QStringLiteral("471000000");
inline const QString kNotPosted = QStringLiteral("999999999");
inline const QString kNoArticleAccount = QStringLiteral("707021000");
inline const QString kDefaultSalesAccount = QStringLiteral("700000000");
inline const QString kRoundingLossAccount = QStringLiteral("666000000");
inline const QString kRoundingGainAccount = QStringLiteral("766000000");
inline const QString kDebit = QStringLiteral("D");
inline const QString kCredit = QStringLiteral("C");

// The par1_cpt of the billing codes 1, 2, 3, 8, A, B, C and D; a code without a row keeps
// kUnknownAccount.
struct BillingAccounts {
    QString vat1 = kUnknownAccount, vat2 = kUnknownAccount, vat3 = kUnknownAccount;
    QString extra = kUnknownAccount, exempt = kUnknownAccount, carriage = kUnknownAccount;
    QString carriageVat = kUnknownAccount, discount = kUnknownAccount;
    // Sets the account of par1_cde (exact case); other codes change nothing, a later row wins.
    void take(const QString& code, const QString& account);
};

// The stored fields of the "ENT" row that a piece reads; Null is nullopt.
struct DocumentHeader {
    QString number, clientName, client, date, dueDate, sortKey;  // fac_no, fac_nom, fac_clt, ...
    QString currency;                                            // fac_mon
    std::optional<double> ttc, ht, esc, mes, tv1, tv2, tv3, port, tvp, ffa, exo, rem, euroRate;
};

// The document's client row: absent, or its clt_cpt and clt_ccmx (Null is nullopt).
struct ClientAccounts {
    bool found = false;
    std::optional<QString> cpt, ccmx;
};

struct RevenueLine {
    QString account;  // fac_imp, never kNotPosted
    double ht = 0;    // fac_ht
};

struct PieceContext {
    QString installation;      // cod_inst
    QString accountsCurrency;  // mon_cpt
    BillingAccounts accounts;
};

struct JournalEntry {
    int piece = 0, entry = 0;
    QString label, account, clientLedger;  // mvt_lib, mvt_cpt, mvt_cpcl
    double amount = 0;                     // mvt_mon
    QString side;                          // mvt_cod
    QString date, dueDate, sortKey;        // dte_mvt, dech_mvt, tri_mvt
};

enum class PieceOutcome { Balanced, Rounded, Unbalanced, NoRate };

struct Piece {
    std::vector<JournalEntry> entries;  // to post; for Unbalanced and NoRate, to list, not post
    PieceOutcome outcome = PieceOutcome::Balanced;
    double debit = 0, credit = 0;  // rounded totals before any rounding entry
};

QString pieceLabel(const QString& installation, const DocumentHeader& header);

// Lines sorted by account; lines of one account are added together.
Piece buildPiece(const PieceContext& context, int pieceNumber, const DocumentHeader& header,
                 const ClientAccounts& client, const std::vector<RevenueLine>& lines);

}  // namespace borvex::accounting
