#pragma once
// The print windows of non-tracked documents: T_docedt5, opened by the print button of
// T_veldanor (mode "EDT", the document on screen, veldanor.mdb), and T_docedt6, its second
// layout, which nothing opens. Both read veldanor.mdb when their opener says so, else
// vente.mdb; both hide the entry window and show it again when they close in mode "EDT". A
// documents file without any document is refused at opening.

#include "printing/print_window.h"

namespace borvex::printing {

class T_docedt5 : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docedt5(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();

protected:
    T_docedt5(shell::AppContext& ctx, PrintWindowSpec spec, QWidget* parent);
};

class T_docedt6 : public T_docedt5 {
    Q_OBJECT
public:
    explicit T_docedt6(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();
};

}  // namespace borvex::printing
