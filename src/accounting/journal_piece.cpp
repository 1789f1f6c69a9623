/*
 * Builds the journal entries of one sales document as a piece. buildPiece drives a PieceWriter:
 * the client entry first, then counter-entries for discount, VAT, carriage, extras and exempt
 * amounts, then one entry per run of revenue lines with the same account. Once a currency
 * conversion fails, the remaining entries are skipped and finish marks the piece NoRate; otherwise
 * finish totals both sides to the cent and balances them. A credit note, found by a negative ht,
 * has its amounts negated and its sides swapped.
 */
#include "accounting/journal_piece.h"

#include <cmath>

#include "accounting/cents.h"
#include "platform/text/codes.h"

namespace borvex::accounting {

// Each code sets the field whose code matches exactly; an unknown code changes nothing.
void BillingAccounts::take(const QString& code, const QString& account) {
    struct Slot {
        const char* code;
        QString BillingAccounts::*field;
    };
    static const Slot codeSlots[] = {
        {"1", &BillingAccounts::vat1},        {"2", &BillingAccounts::vat2},
        {"3", &BillingAccounts::vat3},        {"8", &BillingAccounts::extra},
        {"A", &BillingAccounts::exempt},      {"B", &BillingAccounts::carriage},
        {"C", &BillingAccounts::carriageVat}, {"D", &BillingAccounts::discount},
    };
    for (const Slot& slot : codeSlots)
        if (code == QLatin1String(slot.code)) this->*slot.field = account;
}

namespace {

// A missing amount counts as zero.
double value(const std::optional<double>& amount) {
    return amount.value_or(0);
}

bool isCreditNote(const DocumentHeader& header) {
    return value(header.ht) < 0;
}

class PieceWriter {
public:
    // Keeps references to context and header, which must outlive the writer.
    PieceWriter(const PieceContext& context, int pieceNumber, const DocumentHeader& header)
        : context_(context), header_(header), creditNote_(isCreditNote(header)) {
        label_ = pieceLabel(context.installation, header);
        piece_.entries.reserve(12);
        number_ = pieceNumber;
    }

    bool converts() const { return header_.currency != context_.accountsCurrency; }

    // Euros from the document's currency (fac_eur: one euro x 100000), then francs when the
    // accounts are kept in francs. nullopt without a usable rate.
    std::optional<double> convert(double amount) const {
        const double rate = value(header_.euroRate);
        if (rate == 0) return std::nullopt;
        double result = amount / (rate / 100000.0);
        if (context_.accountsCurrency == QLatin1String("FRF")) result *= 655957.0 / 100000.0;
        return roundCents(result);
    }

    bool clientEntry(const ClientAccounts& client) {
        double amount = value(header_.ttc);
        if (converts()) {
            const auto converted = convert(amount);
            if (!converted) return false;
            amount = *converted;
        }
        // For a credit note the amount is negated and goes on the credit side.
        JournalEntry& entry = add(creditNote_ ? -amount : amount, creditNote_ ? kCredit : kDebit);
        const QString& inst = context_.installation;
        // Installations other than those named keep the entry without an account.
        if (!client.found) {
            entry.account = header_.client;
        } else if (inst == QLatin1String("KB") || inst == QLatin1String("KJ")) {
            entry.account = QStringLiteral("411") + client.cpt.value_or(header_.client);
        } else if (inst == QLatin1String("KA") || inst == QLatin1String("KM") ||
                   inst == QLatin1String("KF")) {
            if (client.ccmx) {
                entry.account = *client.ccmx;
                entry.clientLedger = QStringLiteral("411");
            } else {
                entry.account = header_.client;
            }
        }
        return true;
    }

    // Counter-entry or revenue entry; the discount side is the debit of an invoice.
    bool counterEntry(const QString& account, double amount, bool discount) {
        if (converts()) {
            const auto converted = convert(amount);
            if (!converted) return false;
            amount = *converted;
        }
        // On an invoice, counter-entries go on the credit side and the discount on the debit side;
        // a credit note swaps both.
        const bool debit = discount != creditNote_;
        add(creditNote_ ? -amount : amount, debit ? kDebit : kCredit).account = account;
        return true;
    }

    Piece finish(bool rateMissing) {
        for (const JournalEntry& entry : piece_.entries)
            (entry.side == kDebit ? piece_.debit : piece_.credit) += entry.amount;
        piece_.debit = roundCents(piece_.debit);
        piece_.credit = roundCents(piece_.credit);
        if (rateMissing) {
            piece_.outcome = PieceOutcome::NoRate;
            return piece_;
        }
        // Both sides are rounded to cents first, so difference is zero when they agree to the
        // cent.
        const double difference = std::abs(piece_.debit - piece_.credit);
        if (difference == 0) {
            piece_.outcome = PieceOutcome::Balanced;
        } else if (roundCents(difference) < 1.0) {
            const bool loss = piece_.debit <= piece_.credit;
            add(loss ? piece_.credit - piece_.debit : piece_.debit - piece_.credit,
                loss ? kDebit : kCredit)
                .account = loss ? kRoundingLossAccount : kRoundingGainAccount;
            piece_.outcome = PieceOutcome::Rounded;
        } else {
            piece_.outcome = PieceOutcome::Unbalanced;
        }
        return piece_;
    }

private:
    // Entries are numbered from 1 in the order added. The returned reference is used at once,
    // since a later add can move the entries.
    JournalEntry& add(double amount, const QString& side) {
        JournalEntry entry;
        entry.piece = number_;
        entry.entry = static_cast<int>(piece_.entries.size()) + 1;
        entry.label = label_;
        entry.amount = amount;
        entry.side = side;
        entry.date = header_.date;
        entry.dueDate = header_.dueDate;
        entry.sortKey = header_.sortKey;
        piece_.entries.push_back(entry);
        return piece_.entries.back();
    }

    const PieceContext& context_;
    const DocumentHeader& header_;
    bool creditNote_;
    QString label_;
    int number_ = 0;
    Piece piece_;
};

}  // namespace

// prefix.left(8) keeps "FACTURE " or "AVOIR   ", both eight characters long.
QString pieceLabel(const QString& installation, const DocumentHeader& header) {
    const QString prefix =
        isCreditNote(header) ? QStringLiteral("AVOIR   N° ") : QStringLiteral("FACTURE N° ");
    if (installation == QLatin1String("KN")) return header.number + header.clientName.left(25);
    if (installation == QLatin1String("KA"))
        return prefix.left(8) + header.number + u'/' + header.clientName.left(15);
    if (installation == QLatin1String("KM"))
        return header.number + u'/' + header.clientName.left(23);
    return prefix + header.number + u'/' + header.clientName.left(12);
}

Piece buildPiece(const PieceContext& context, int pieceNumber, const DocumentHeader& header,
                 const ClientAccounts& client, const std::vector<RevenueLine>& lines) {
    PieceWriter writer(context, pieceNumber, header);
    const BillingAccounts& acc = context.accounts;
    bool ok = writer.clientEntry(client);

    // Only the discount entry itself takes the discount side, even when other codes share its
    // account (all of them falling back on the unknown account, for one).
    const auto counter = [&](const QString& account, double amount, bool discount = false) {
        // After the first failed conversion, no further entry is added.
        if (ok) ok = writer.counterEntry(account, amount, discount);
    };
    if (value(header.esc) != 0) counter(acc.discount, value(header.mes), true);
    if (value(header.tv1) != 0) counter(acc.vat1, value(header.tv1));
    if (value(header.tv2) != 0) counter(acc.vat2, value(header.tv2));
    if (value(header.tv3) != 0) counter(acc.vat3, value(header.tv3));
    // Carriage VAT is entered with the carriage even when tvp is zero.
    if (value(header.port) != 0) {
        counter(acc.carriage, value(header.port));
        counter(acc.carriageVat, value(header.tvp));
    }
    if (value(header.ffa) != 0) counter(acc.extra, value(header.ffa));
    if (value(header.exo) != 0) counter(acc.exempt, value(header.exo));

    const double rem = value(header.rem);
    // Only consecutive lines with the same account are summed, so lines must come grouped by
    // account to get one entry each. rem is a percentage: 200.00 with rem 10 gives 180.00, then
    // rounded to cents.
    for (std::size_t i = 0; i < lines.size();) {
        double sum = 0;
        std::size_t j = i;
        for (; j < lines.size() && lines[j].account == lines[i].account; ++j) sum += lines[j].ht;
        if (rem != 0) sum = sum * (100 - rem) / 100;
        counter(lines[i].account, roundCents(sum));
        i = j;
    }
    // ok is false when a conversion failed, so finish reports NoRate.
    return writer.finish(!ok);
}

}  // namespace borvex::accounting
