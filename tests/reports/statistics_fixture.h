#pragma once
// statd rows written directly, as a rebuild would leave them, for the statistics tests.

#include <QRegularExpression>

#include "platform/print/recording_backend.h"
#include "reports/statistics.h"
#include "reports_fixture.h"

namespace borvex::testing {

struct StatisticsContext : ReportsContext {
    explicit StatisticsContext(const QString& installation = QStringLiteral("KA"))
        : ReportsContext(installation), compta(dossier.open("compta.mdb")) {}

    // One statd line; the five amounts follow from `net` unless `fields` gives them.
    void addStat(const QString& clt, const QString& ref, double net,
                 const QVariantMap& fields = {}) {
        db::Record r = row(fields);
        auto setDefault = [&](const QString& name, const QVariant& v) {
            if (!fields.contains(name)) r.set(name, v);
        };
        r.set("sta_clt", clt);
        r.set("sta_ref", ref);
        r.set("sta_net", net);
        setDefault("sta_aa", "2024");
        setDefault("sta_no", "000001");
        setDefault("sta_datf", "20240115");
        setDefault("sta_qte", 1.0);
        setDefault("sta_brut", net);
        setDefault("sta_achat", net * 0.75);
        setDefault("sta_marge", net * 0.25);
        setDefault("sta_nom", "CLIENT " + clt);
        setDefault("sta_li1", "ARTICLE " + ref);
        tri.insert("statd", r);
    }

    QVector<reports::stats::GroupLine> groups(
        const QString& number, reports::stats::Medium medium = reports::stats::Medium::Screen,
        const reports::stats::Filters& filters = {}) {
        return reports::stats::readGroups(tri, number, filters, state.cod_inst, medium);
    }

    db::Database compta;
};

// A printer recording what is drawn; `text` holds each finished document.
struct StatRecorder {
    print::Printer printer{
        std::make_unique<print::RecordingBackend>([this](const QString& doc) { text = doc; }),
        {},
        QStringLiteral("Statistiques")};
    QString text;

    // The recorded text lines whose text is `value`, as "x y".
    static QStringList placesOf(const QString& recorded, const QString& value) {
        QStringList at;
        const QRegularExpression line(QStringLiteral("^text (-?\\d+) (-?\\d+) .* \"%1\"$")
                                          .arg(QRegularExpression::escape(value)),
                                      QRegularExpression::MultilineOption);
        for (auto m = line.globalMatch(recorded); m.hasNext();) {
            const auto match = m.next();
            at << match.captured(1) + ' ' + match.captured(2);
        }
        return at;
    }
};

}  // namespace borvex::testing
