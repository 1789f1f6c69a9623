#pragma once
// "Extraction Bon Livraison" (T_extract): the units of delivery notes taken into the exchange
// table of triextract.mdb with the note's client, number and date, then written to
// rep_don + "Mvtbl" + the first note's number + ".csv" (extraction.h).

#include "exchange/note_window.h"

namespace borvex::exchange {

class T_extract : public NoteWindow {
    Q_OBJECT
public:
    explicit T_extract(shell::AppContext& ctx, QWidget* parent = nullptr);

private:
    void Cmdfin_Click() override;
};

}  // namespace borvex::exchange
