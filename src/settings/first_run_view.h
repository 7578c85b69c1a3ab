#pragma once

#include "base/date.h"
#include "core/palette.h"
#include "settings/first_run_found.h"
#include "ui/binding.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

// The welcome window's content, 560 by 520 points: connect the calendars, see what Kelvoy found
// in them, learn where it lives. It draws one step from its fields and reports every button
// through them; it decides nothing itself.
class FirstRunView final : public QWidget {
    Q_OBJECT
public:
    using Found = FirstRunFound;
    enum class Step { welcome = 0, found = 1, find = 2 };

    struct Fields {
        Step step = Step::welcome;
        Date now {};
        // None while the calendars have not been read.
        std::optional<Found> found {};
        bool systemAllowed = false;
        bool systemDenied = false;
        // The calendar folder row's explanation: where Kelvoy reads, or why it cannot.
        QString folderExplanation {};
        int googleCount = 0;
        bool googleBusy = false;
        std::optional<QString> googleProblem {};
        bool loginNeedsApproval = false;
        std::function<void()> onAllow = [] {};
        std::function<void()> onGoogle = [] {};
        std::function<void()> onNext = [] {};
        std::function<void()> onDone = [] {};
        std::function<void()> onShowFolder = [] {};
        std::function<void()> onShowAutostart = [] {};
        Binding<bool> openAtLogin {[] { return false; }, [](const bool&) {}};
        // For a picture: the login box is drawn ticked instead of as a live control.
        bool snapshot = false;
    };

    explicit FirstRunView(Fields fields, QWidget* parent = nullptr);

    // Draws the view again from new fields.
    void setFields(Fields fields);
    [[nodiscard]] const Fields& fields() const { return fields_; }

    // The summary step's headline.
    static QString headline(const std::optional<Found>& found);
    // The Google row's explanation.
    static QString googleExplanation(const Fields& fields);

private:
    void build();
    void welcome(QVBoxLayout& page);
    void foundPage(QVBoxLayout& page);
    void findPage(QVBoxLayout& page);
    QWidget* sourceRow(const QString& name, const QString& explanation, QColor explanationColor,
                       const QList<QWidget*>& controls);
    QWidget* systemRow();
    QWidget* googleRow();
    void group(QVBoxLayout& page, const QString& title, const QList<QWidget*>& rows);
    QWidget* line(const QString& left, const QString& right, QColor ink);
    QWidget* loginLine();
    void mainButtonRow(QVBoxLayout& page, const QString& label, const std::function<void()>& action);

    Fields fields_;
    Palette pal_;
    QWidget* content_ = nullptr;
};
