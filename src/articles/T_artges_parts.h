/*
 * Small inline helpers shared by the parts of T_artges: a caption label, checking or reading one
 * radio button of a fixed group, the article field each account kind fills, the unit columns and
 * two cursor orders on the article table.
 */
#pragma once
// What the parts of T_artges share: a few small helpers of its boxes and its cursor orders.
#include <QLabel>
#include <QRadioButton>
#include <array>

#include "articles/T_artges.h"

namespace borvex::articles::artges {

inline QLabel* caption(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Checks one option of a group, or none.
template <std::size_t N>
inline void checkOption(const std::array<QRadioButton*, N>& options, int index) {
    for (std::size_t i = 0; i < N; ++i) {
        QRadioButton* o = options[i];
        if (int(i) == index) {
            o->setChecked(true);
        } else if (o->isChecked()) {
            // An auto-exclusive radio button cannot be unchecked directly, so exclusivity is
            // lifted around the uncheck; an index of -1 or N leaves the whole group unchecked.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
}

template <std::size_t N>
inline int checkedOption(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return int(i);
    // -1 means no option of the group is checked.
    return -1;
}

inline QString ArticleFields::*accountField(AccountKind kind) {
    switch (kind) {
        case AccountKind::Sales:
            return &ArticleFields::txtcpt;
        case AccountKind::Export:
            return &ArticleFields::txtcpte;
        case AccountKind::Purchase:
            return &ArticleFields::txtcpta;
        case AccountKind::Fourth:
            break;
    }
    // Fourth, and any value outside the listed cases, maps to txtcpts.
    return &ArticleFields::txtcpts;
}

inline const QStringList kUnitColumns{"pro_ann", "imm_art", "ref_art", "fou_cde", "num_dep",
                                      "tes_vte", "num_vte", "dat_vte", "dat_per", "pro_li1"};

inline db::CursorQuery byReference() {
    return {QStringLiteral("strarticle"), {}, {}, QStringLiteral("art_ref")};
}

inline db::CursorQuery tableOrder() {
    return {QStringLiteral("strarticle")};
}

}  // namespace borvex::articles::artges
