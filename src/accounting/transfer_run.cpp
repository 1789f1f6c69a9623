/*
 * Posts a period's documents to post to the sales journal inside one transaction. runTransfer
 * prepares a temporary table and may empty the journal, then streams each header row to Run. Run
 * caches clients and articles, gives each line its revenue account, builds one piece per document
 * and batches the journal entries and line accounts. Only after every header has been read does it
 * write the entries and line accounts, mark the period, and list and mark what the period still
 * leaves untransferred. One condition built by period() serves the selection, the grid query and
 * the marking, so all three address the same rows.
 */
#include "accounting/transfer_run.h"

#include <algorithm>
#include <unordered_map>

#include "accounting/batch_insert.h"
#include "sales/document_rows.h"

namespace borvex::accounting {

namespace {

std::optional<double> amount(const QVariant& v) {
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

// In month mode the first six characters of tri_datf are compared with the key's yyyymm; otherwise
// every tri_datf up to the full yyyymmdd key matches. onlyNew adds the new-document mark, and the
// parameters are appended in the same order as the placeholders they fill.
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

// Both conditions test fac_ttc: Null marks a document never printed, non-zero a document to post.
// A zero total matches neither, so such a document is never selected, posted or marked.
const QString kToPost = QStringLiteral("fac_ttc <> 0");
const QString kUnprinted = QStringLiteral("fac_ttc IS NULL");

// An empty column list selects every column, and rowid always comes first. The parameters are the
// period's, then the header-row mark for fac_lg, matching the placeholder order.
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

// Outside month mode the selection always keeps to new documents. In month mode it takes the
// month's documents whatever their mark, unless leaveTransferred keeps it to new ones.
Period selectedPeriod(const TransferSettings& settings, const QString& key, bool leaveTransferred) {
    return period(key, settings.monthMode, !settings.monthMode || leaveTransferred);
}

// Marks transferred, in one statement, the documents to post of a period.
void mark(db::Database& db, const Period& p) {
    // The transferred mark fills SET, so it comes first. The period's parameters and the header
    // mark follow in WHERE order, and kToPost limits the update to the same rows the selection
    // reads.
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
    // The seven texts come first, then the thirteen amounts, in kFields order. A column the query
    // lacks has position -1; that reads as Null, giving an empty text or a nullopt amount.
    DocumentHeader read(const db::Record& r) {
        find(r);
        int i = 0;
        DocumentHeader h;
        for (QString* text :
             {&h.number, &h.clientName, &h.client, &h.date, &h.dueDate, &h.sortKey, &h.currency})
            *text = r.value(positions_[i++]).toString();
        for (std::optional<double>* number : {&h.ttc, &h.ht, &h.esc, &h.mes, &h.tv1, &h.tv2, &h.tv3,
                                              &h.port, &h.tvp, &h.ffa, &h.exo, &h.rem, &h.euroRate})
            *number = amount(r.value(positions_[i++]));
        return h;
    }

    // The document's key: fac_aa, fac_no.
    QVariantList key(const db::Record& r) {
        find(r);
        return {r.value(positions_[kYear]), r.value(positions_[kNumber])};
    }

    QString client(const db::Record& r) {
        find(r);
        return r.value(positions_[kClient]).toString();
    }

private:
    // Positions are found once, on the first record, and reused for every later one. A reader must
    // therefore only ever see rows of a single query, as Run's does.
    void find(const db::Record& r) {
        if (positions_.empty())
            for (const char* name : kFields) positions_.push_back(position(r, name));
    }
    static int position(const db::Record& r, const char* name) {
        for (int i = 0; i < r.size(); ++i)
            if (r.names()[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;  // read as Null
    }
    // Texts, then amounts, in the order read() fills them, then the year.
    static constexpr const char* kFields[] = {
        "fac_no",   "fac_nom", "fac_clt", "fac_datf", "fac_ech", "tri_datf", "fac_mon",
        "fac_ttc",  "fac_ht",  "fac_esc", "fac_mes",  "fac_tv1", "fac_tv2",  "fac_tv3",
        "fac_port", "fac_tvp", "fac_ffa", "fac_exo",  "fac_rem", "fac_eur",  "fac_aa"};
    // Indices into kFields: fac_no is 0, fac_clt is 2, and fac_aa is the last, 20.
    static constexpr int kNumber = 0, kClient = 2, kYear = 20;
    std::vector<int> positions_;
};

class Run {
public:
    Run(db::Database& db, const TransferSettings& settings)
        : db_(db),
          settings_(settings),
          client_(db.prepare("SELECT clt_cpt, clt_ccmx, clt_exp FROM strclient WHERE clt_cod = ?")),
          // kLineRowid, kLineReference, kLineHt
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
        // The billing accounts are read once per run, before any document.
        context_ = {settings.installation, settings.accountsCurrency, readBillingAccounts(db)};
        // New pieces continue from the highest number in the journal. When the journal is empty,
        // max is Null and reads as 0, so the first piece is 1.
        piece_ = db.scalar("SELECT max(mvt_pie) FROM strecrit").toInt();
    }

    void document(const db::Record& header, TransferResult& result) {
        const QString clientCode = headerReader_.client(header);
        const CachedClient& client = clientOf(clientCode);
        // A missing client is recorded but does not stop the document. Its lines still get
        // accounts, and its piece is built with the client marked absent.
        if (!client.accounts.found) result.missingClients << clientCode;
        std::vector<RevenueLine> revenue;
        for (const db::Record& line :
             lines_.select(headerReader_.key(header) << sales::kPlaceholderLine)) {
            const QString account = giveAccount(line, client.kind);
            // giveAccount has already queued the line's account for fac_imp. Lines left at
            // kNotPosted are only kept out of the piece.
            if (account != kNotPosted) revenue.push_back({account, line.value(kLineHt).toDouble()});
        }
        // By account, lines of one account in their order, as the piece adds them up.
        std::stable_sort(
            revenue.begin(), revenue.end(),
            [](const RevenueLine& a, const RevenueLine& b) { return a.account < b.account; });
        // A document with no postable line gets no piece and uses no number. Every piece that is
        // built takes the next number, even an unbalanced or rateless one that is never written,
        // so the written numbers can have gaps.
        if (!revenue.empty()) {
            Piece piece = buildPiece(context_, ++piece_, headerReader_.read(header),
                                     client.accounts, revenue);
            switch (piece.outcome) {
                case PieceOutcome::Balanced:
                case PieceOutcome::Rounded:
                    // Only balanced or rounded pieces are queued for writing and counted; the
                    // others go to the result to be listed.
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
        // The batched rows must reach the temp table before the join by rowid reads them. Emptying
        // the table afterwards lets a later run on the same connection start clean.
        lineAccounts_.flush();
        db_.exec(
            "UPDATE strfacl SET fac_imp = a.account FROM temp.transfer_accounts AS a "
            "WHERE strfacl.rowid = a.line");
        db_.exec("DELETE FROM temp.transfer_accounts");
    }

private:
    // The columns of lines_, by position.
    static constexpr int kLineRowid = 0, kLineReference = 1, kLineHt = 2;

    // Clients read once a run, by the code as the document holds it.
    struct CachedClient {
        ClientAccounts accounts;  // not found: the document's client row is gone
        ClientKind kind;
    };
    const CachedClient& clientOf(const QString& code) {
        // A code with no row caches a default CachedClient whose found flags are false, so an
        // absent client is also looked up only once per run.
        return readOnce(clients_, code, client_, [](const db::Record& r) {
            return CachedClient{{true, textOrNull(r, "clt_cpt"), textOrNull(r, "clt_ccmx")},
                                {true, textOrNull(r, "clt_exp")}};
        });
    }

    QString giveAccount(const db::Record& line, const ClientKind& client) {
        const QString reference = line.value(kLineReference).toString();
        const std::optional<double> ht = amount(line.value(kLineHt));
        CachedArticle* article = nullptr;
        // The article is looked up only for a non-zero amount, so a Null or zero line gets
        // kNotPosted without touching strarticle.
        if (ht && *ht != 0) article = &articleOf(reference);
        QString account =
            revenueAccount(ht, article ? article->accounts : ArticleAccounts{}, client);
        // When a catalogue prefix matches, the line, the article row and the cached copy all take
        // the rule's account. Later lines of that article for a domestic client then resolve to it
        // directly, and no rule is applied again.
        if (article && article->accounts.found)
            if (const auto rule = catalogueRule(settings_.catalogues, account, reference)) {
                account = rule->account;
                article->accounts.domestic = rule->account;
                setArticle_.exec({rule->account, rule->family, article->rowid});
            }
        // Every line read records its account, including kNotPosted, so fac_imp is rewritten for
        // all of them.
        lineAccounts_.add({line.value(kLineRowid), account});
        return account;
    }

    // Articles read once a run: a catalogue rewrite updates the copy with the row.
    struct CachedArticle {
        ArticleAccounts accounts;
        QVariant rowid;
    };
    CachedArticle& articleOf(const QString& reference) {
        return readOnce(articles_, reference, article_, [](const db::Record& r) {
            return CachedArticle{{true, textOrNull(r, "art_cpt"), textOrNull(r, "art_cpte"),
                                  textOrNull(r, "art_cpts")},
                                 r.value("rowid")};
        });
    }

    // What `make` takes from the row `statement` finds for `key` (a default value when there is
    // none), read once a run.
    template <typename T, typename Make>
    static T& readOnce(std::unordered_map<QString, T>& cache, const QString& key,
                       db::Statement& statement, Make make) {
        // Returns a reference into the map. unordered_map keeps references to its elements valid
        // across later inserts, so the pointer giveAccount holds stays usable.
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        const auto rows = statement.select({key});
        return cache.emplace(key, rows.isEmpty() ? T{} : make(rows[0])).first->second;
    }

    void write(const JournalEntry& e) {
        // The values follow the column order given to entries_: the sales journal first, then
        // piece and entry. mvt_licp, mvt_let, mvt_rel1 and mvt_rel2 are written empty.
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
    std::unordered_map<QString, CachedArticle> articles_;
    std::unordered_map<QString, CachedClient> clients_;
    HeaderReader headerReader_;
};

}  // namespace

QString periodKey(const QDate& date) {
    // Gives the eight-digit form that period() compares with tri_datf, either whole or by its
    // first six characters.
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
    // Rows come in rowid order, so when a code repeats, the last row wins.
    for (const db::Record& row :
         db.select("SELECT par1_cde, par1_cpt FROM strparfac ORDER BY rowid"))
        accounts.take(row.value("par1_cde").toString(), row.value("par1_cpt").toString());
    return accounts;
}

TransferResult runTransfer(db::Database& db, const TransferSettings& settings, const QString& key,
                           bool emptyJournal, bool leaveTransferred) {
    TransferResult result;
    db::Transaction transaction(db);
    // The temp table belongs to the connection and can outlive an earlier run, hence IF NOT EXISTS
    // and the DELETE that follows.
    db.exec(
        "CREATE TEMP TABLE IF NOT EXISTS transfer_accounts (line INTEGER PRIMARY KEY, "
        "account TEXT)");
    db.exec("DELETE FROM temp.transfer_accounts");
    // The journal is emptied before Run is built, so Run's max(mvt_pie) sees an empty journal and
    // piece numbers restart at 1.
    if (emptyJournal) db.exec("DELETE FROM strecrit");
    Run run(db, settings);
    const Period selected = selectedPeriod(settings, key, leaveTransferred);
    // The documents are read as they are posted, without being kept: the run writes neither
    // them nor their lines until they are all read.
    const DocumentQuery toPost = headerQuery(selected, kToPost);
    db.forEachRow(toPost.sql, toPost.params, [&](const db::Record& header) {
        run.document(header, result);
        // Returning true keeps the reading going through every row.
        return true;
    });
    run.writeEntries();
    run.writeLineAccounts();
    // The same period as the selection is marked, so every document read is marked, including
    // those whose piece was unbalanced or rateless and those with no postable line.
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
