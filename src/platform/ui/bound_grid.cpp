#include "platform/ui/bound_grid.h"

#include <QApplication>
#include <QHeaderView>

#include "platform/ui/error_report.h"

namespace borvex::ui {

BoundGrid::BoundGrid(MessageService& messages, QWidget* parent)
    : QTableView(parent), messages_(messages) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!sortOnClick_ || !model_) return;
        sortByField(model_->fieldNames().value(section));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_ && index.isValid() && !model_->isAppendRow(index.row()))
            emit rowActivated(index.row());
    });
}

bool BoundGrid::setQuery(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    QueryModel* model = nullptr;
    if (!guarded(messages_, [&] { model = new QueryModel(std::move(db), sql, params, this); }))
        return false;
    attach(model);
    return true;
}

void BoundGrid::attach(QueryModel* model) {
    QueryModel* previous = model_;
    model_ = model;
    if (editing_) model_->setEditing(*editing_);
    if (!captions_.isEmpty()) model_->setCaptions(captions_);
    setModel(model_);
    if (previous) previous->deleteLater();
    for (const QString& field : hidden_) hideField(field);
    connect(model_, &QueryModel::loadFailed, this,
            [this](int number, const QString& text) { erreur_donnees(messages_, number, text); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid() && previous.row() != current.row())
                    submitRow(previous.row());
            });
}

bool BoundGrid::requery() {
    if (!model_) return false;
    return guarded(messages_, [&] { model_->requery(); });
}

void BoundGrid::setCaptions(const QStringList& captions) {
    captions_ = captions;
    if (model_) model_->setCaptions(captions);
}

void BoundGrid::hideField(const QString& field) {
    if (!hidden_.contains(field, Qt::CaseInsensitive)) hidden_ << field;
    if (!model_) return;
    const int column = model_->fieldIndex(field);
    if (column >= 0) setColumnHidden(column, true);
}

void BoundGrid::setEditing(QueryModel::Editing editing) {
    editing_ = editing;
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    if (model_) model_->setEditing(std::move(editing));
}

int BoundGrid::currentRecordRow() const {
    const QModelIndex index = currentIndex();
    if (!model_ || !index.isValid() || model_->isAppendRow(index.row())) return -1;
    return index.row();
}

db::Record BoundGrid::currentRecord() const {
    const int row = currentRecordRow();
    return row < 0 ? db::Record() : model_->record(row);
}

void BoundGrid::submitRow(int row) {
    if (!model_ || !model_->isDirty(row)) return;
    guarded(messages_, [&] { model_->submitRow(row); });
}

bool BoundGrid::submitPending() {
    if (!model_) return true;
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return true;
    // An open editor holds the latest text: hand it to the model first.
    if (state() == QAbstractItemView::EditingState) commitData(QApplication::focusWidget());
    bool written = true;
    if (!guarded(messages_, [&] { written = model_->submitRow(index.row()); })) return false;
    return written;
}

bool BoundGrid::sortByField(const QString& field) {
    if (!model_ || model_->fieldIndex(field) < 0) return false;
    submitPending();
    bool sorted = false;
    if (!guarded(messages_, [&] { sorted = model_->sortBy(field); })) return false;
    if (sorted) horizontalHeader()->setSortIndicator(model_->fieldIndex(field), Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(sorted);
    for (const QString& hiddenField : hidden_) hideField(hiddenField);
    return sorted;
}

}  // namespace borvex::ui
