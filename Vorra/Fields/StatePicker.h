#pragma once

#include "PopUpPicker.h"

#include <optional>

// An Indian GST state or territory by its code ("27 · Maharashtra"), in code order; where no state
// is a choice, a first row "—" stands for it. A choice is reported through codeChosen (nullopt for "—").
class StatePicker : public PopUpPicker {
    Q_OBJECT
public:
    enum class NoState { refused, offered };

    explicit StatePicker(NoState noState, QWidget* parent = nullptr);

    std::optional<QString> code() const;
    void setCode(const std::optional<QString>& code);

signals:
    void codeChosen(const std::optional<QString>& code);
};
