#include "accounting/transfer_run.h"

#include <algorithm>
#include <map>

#include "accounting/batch_insert.h"
#include "sales/document_rows.h"

namespace borvex::accounting {

namespace {

std::optional<double> amount(const db::Record& row, const QString& column) {
    const QVariant v = row.value(column);
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

std::optional<QString> textOrNull(const db::Record& row, const QString& column) {
    const QVariant v = row.value(column);
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// The period's condition and its parameters, as the selection and the untransferred list use it.
struct Period {
    QString where;
    QVariantList params;
};

Period period(const QString& key, bool month, bool onlyNew) {
    Period p;
    if (month) {
        p.where = QStringLiteral("substr(tri_datf, 1, 6) = ?");
        p.params << key.left(6);
    } else {
        p.where = QStringLiteral("tri_datf <= ?");
        p.params << key;
    }
    if (onlyNew) {
        p.where += QStringLiteral(" AND fac_cpt = ?");
        p.params << sales::kNewMark;
    }
    return p;
}

const QString kToPost = QStringLiteral("fac_ttc <> 0");
const QString kUnprinted = QStringLiteral("fac_ttc IS NULL");

DocumentQuery headerQuery(const Period& p, const QString& totalCondition,
                          const QStringList& columns = {}) {
    DocumentQuery q;
    q.sql = QStringLiteral(
                "SELECT rowid, %1 FROM strface WHERE %2 AND %3 AND fac_lg = ? "
                "ORDER BY fac_aa, fac_no")
                .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")),
                     p.where, totalCondition);
    q.params = p.params;
    q.params << sales::kHeaderRow;
    return q;
}

QVector<db::Record> headers(db::Database& db, const Period& p, const QString& totalCondition) {
    const DocumentQuery q = headerQuery(p, totalCondition);
    return db.select(q.sql, q.params);
}

Period selectedPeriod(const TransferSettings& settings, const QString& key, bool leaveTransferred) {
    return period(key, settings.monthMode, !settings.monthMode || leaveTransferred);
}

// Marks transferred, in one statement, the documents to post of a period.
void mark(db::Database& db, const Period& p) {
    QVariantList params{sales::kTransferredMark};
    params << p.params << sales::kHeaderRow;
    db.exec(QStringLiteral("UPDATE strface SET fac_cpt = ? WHERE %1 AND %2 AND fac_lg = ?")
                .arg(p.where, kToPost),
            params);
}

// Reads the stored fields of header rows by position, found on the first row: the rows of one
// query share their columns, and a look-up by name a field costs more than the piece.
class HeaderReader {
public:
    DocumentHeader read(const db::Record& r) {
        if (positions_.empty())
            for (const char* name : kFields) positions_.push_back(position(r, name));
        int i = 0;
        DocumentHeader h;
        for (QString* text :
             {&h.number, &h.clientName, &h.client, &h.date, &h.dueDate, &h.sortKey, &h.currency})
            *text = r.value(positions_[i++]).toString();
        for (std::optional<double>* number :
             {&h.ttc, &h.ht, &h.esc, &h.mes, &h.tv1, &h.tv2, &h.tv3, &h.port, &h.tvp, &h.ffa,
              &h.exo, &h.rem, &h.euroRate}) {
            const QVariant v = r.value(positions_[i++]);
            *number = v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        }
        return h;
    }

private:
    static int position(const db::Record& r, const char* name) {
        for (int i = 0; i < r.size(); ++i)
            if (r.names()[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;  // read as Null
    }
    // Texts, then amounts, in the order read() fills them.
    static constexpr const char* kFields[] = {
        "fac_no",   "fac_nom", "fac_clt", "fac_datf", "fac_ech", "tri_datf", "fac_mon",
        "fac_ttc",  "fac_ht",  "fac_esc", "fac_mes",  "fac_tv1", "fac_tv2",  "fac_tv3",
        "fac_port", "fac_tvp", "fac_ffa", "fac_exo",  "fac_rem", "fac_eur"};
    std::vector<int> positions_;
};

class Run {
public:
    Run(db::Database& db, const TransferSettings& settings)
        : db_(db),
          settings_(settings),
          client_(db.prepare("SELECT clt_cpt, clt_ccmx, clt_exp FROM strclient WHERE clt_cod = ?")),
          lines_(db.prepare("SELECT rowid, fac_ref, fac_ht FROM strfacl WHERE fac_aa = ? AND "
                            "fac_no = ? AND fac_lg <> ? ORDER BY fac_aa, fac_no, fac_lg")),
          article_(db.prepare(
              "SELECT rowid, art_cpt, art_cpte, art_cpts FROM strarticle WHERE art_ref = ?")),
          setArticle_(db.prepare("UPDATE strarticle SET art_cpt = ?, art_fam = ? WHERE rowid = ?")),
          lineAccounts_(db, "transfer_accounts", {"line", "account"}),
          entries_(db, "strecrit",
                   {"mvt_num", "mvt_pie", "mvt_mvt", "mvt_lib", "mvt_licp", "mvt_cpt", "mvt_cpcl",
                    "mvt_mon", "mvt_cod", "mvt_let", "mvt_rel1", "mvt_rel2", "dte_mvt", "dech_mvt",
                    "tri_mvt"}) {
        context_ = {settings.installation, settings.accountsCurrency, readBillingAccounts(db)};
        piece_ = db.scalar("SELECT max(mvt_pie) FROM strecrit").toInt();
    }

    void document(const db::Record& header, TransferResult& result) {
        const QString clientCode = header.value("fac_clt").toString();
        const auto clientRows = client_.select({clientCode});
        ClientAccounts client;
        ClientKind kind;
        if (clientRows.isEmpty()) {
            result.missingClients << clientCode;
        } else {
            client = {true, textOrNull(clientRows[0], "clt_cpt"),
                      textOrNull(clientRows[0], "clt_ccmx")};
            kind = {true, textOrNull(clientRows[0], "clt_exp")};
        }
        const QVariantList key{header.value("fac_aa"), header.value("fac_no")};
        std::vector<RevenueLine> revenue;
        for (const db::Record& line : lines_.select(key + QVariantList{sales::kPlaceholderLine})) {
            const QString account = giveAccount(line, kind);
            if (account != kNotPosted)
                revenue.push_back({account, line.value("fac_ht").toDouble()});
        }
        // By account, lines of one account in their order, as the piece adds them up.
        std::stable_sort(
            revenue.begin(), revenue.end(),
            [](const RevenueLine& a, const RevenueLine& b) { return a.account < b.account; });
        if (!revenue.empty()) {
            Piece piece =
                buildPiece(context_, ++piece_, headerReader_.read(header), client, revenue);
            switch (piece.outcome) {
                case PieceOutcome::Balanced:
                case PieceOutcome::Rounded:
                    for (const JournalEntry& e : piece.entries) write(e);
                    ++result.piecesKept;
                    break;
                case PieceOutcome::Unbalanced:
                    result.unbalanced << piece;
                    break;
                case PieceOutcome::NoRate:
                    result.withoutRate << piece;
                    break;
            }
        }
    }

    void writeEntries() { entries_.flush(); }

    // Every line's account in one statement, from the accounts gathered beside the run: a
    // statement a line costs more than the writes.
    void writeLineAccounts() {
        lineAccounts_.flush();
        db_.exec(
            "UPDATE strfacl SET fac_imp = a.account FROM temp.transfer_accounts AS a "
            "WHERE strfacl.rowid = a.line");
        db_.exec("DELETE FROM temp.transfer_accounts");
    }

private:
    QString giveAccount(const db::Record& line, const ClientKind& client) {
        const QString reference = line.value("fac_ref").toString();
        const std::optional<double> ht = amount(line, "fac_ht");
        CachedArticle* article = nullptr;
        if (ht && *ht != 0) article = &articleOf(reference);
        QString account =
            revenueAccount(ht, article ? article->accounts : ArticleAccounts{}, client);
        if (article && article->accounts.found)
            if (const auto rule = catalogueRule(settings_.catalogues, account, reference)) {
                account = rule->account;
                article->accounts.domestic = rule->account;
                setArticle_.exec({rule->account, rule->family, article->rowid});
            }
        lineAccounts_.add({line.value("rowid"), account});
        return account;
    }

    // Articles read once a run: a catalogue rewrite updates the copy with the row.
    struct CachedArticle {
        ArticleAccounts accounts;
        QVariant rowid;
    };
    CachedArticle& articleOf(const QString& reference) {
        auto it = articles_.find(reference);
        if (it != articles_.end()) return it->second;
        CachedArticle cached;
        const auto rows = article_.select({reference});
        if (!rows.isEmpty()) {
            cached.accounts = {true, textOrNull(rows[0], "art_cpt"),
                               textOrNull(rows[0], "art_cpte"), textOrNull(rows[0], "art_cpts")};
            cached.rowid = rows[0].value("rowid");
        }
        return articles_.emplace(reference, cached).first->second;
    }

    void write(const JournalEntry& e) {
        entries_.add({kSalesJournal, e.piece, e.entry, e.label, QString(""), e.account,
                      e.clientLedger, e.amount, e.side, QString(""), QString(""), QString(""),
                      e.date, e.dueDate, e.sortKey});
    }

    db::Database& db_;
    const TransferSettings& settings_;
    PieceContext context_;
    int piece_ = 0;
    db::Statement client_, lines_, article_, setArticle_;
    BatchInsert lineAccounts_;  // line rowid and account, in temp.transfer_accounts
    BatchInsert entries_;
    std::map<QString, CachedArticle> articles_;
    HeaderReader headerReader_;
};

}  // namespace

QString periodKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

PeriodDocuments selectPeriod(db::Database& db, const TransferSettings& settings, const QString& key,
                             bool leaveTransferred) {
    const Period p = selectedPeriod(settings, key, leaveTransferred);
    return {headers(db, p, kUnprinted), headers(db, p, kToPost)};
}

DocumentQuery periodQuery(const TransferSettings& settings, const QString& key,
                          bool leaveTransferred, bool unprinted, const QStringList& columns) {
    return headerQuery(selectedPeriod(settings, key, leaveTransferred),
                       unprinted ? kUnprinted : kToPost, columns);
}

BillingAccounts readBillingAccounts(db::Database& db) {
    BillingAccounts accounts;
    for (const db::Record& row :
         db.select("SELECT par1_cde, par1_cpt FROM strparfac ORDER BY rowid"))
        accounts.take(row.value("par1_cde").toString(), row.value("par1_cpt").toString());
    return accounts;
}

TransferResult runTransfer(db::Database& db, const TransferSettings& settings, const QString& key,
                           bool emptyJournal, bool leaveTransferred) {
    TransferResult result;
    db::Transaction transaction(db);
    db.exec(
        "CREATE TEMP TABLE IF NOT EXISTS transfer_accounts (line INTEGER PRIMARY KEY, "
        "account TEXT)");
    db.exec("DELETE FROM temp.transfer_accounts");
    if (emptyJournal) db.exec("DELETE FROM strecrit");
    Run run(db, settings);
    const Period selected = selectedPeriod(settings, key, leaveTransferred);
    for (const db::Record& header : headers(db, selected, kToPost)) run.document(header, result);
    run.writeEntries();
    run.writeLineAccounts();
    mark(db, selected);
    // What the period still holds untransferred is listed and marked, never posted.
    const Period left = period(key, settings.listsMonthOnly, true);
    for (const db::Record& header : headers(db, left, kToPost))
        result.untransferred << header.value("fac_no").toString();
    mark(db, left);
    transaction.commit();
    return result;
}

}  // namespace borvex::accounting
