#pragma once

#include "base/date.h"
#include "command/command_bar.h"
#include "command/intent.h"
#include "command/intent_preview.h"
#include "command/phrase.h"
#include "core/cal_event.h"
#include "core/palette.h"
#include "core/sky.h"
#include "ui/text_style.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class PillButton;
class QLineEdit;

// The command bar: one typed field read on every keystroke as a new event or as a change to
// existing events, showing what it understood and what Return will do. It hands the result to
// its opener through the callbacks and never writes a calendar or closes itself.
class CommandView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{660, 380};
    // A call this close (in seconds) is offered first on an empty text.
    static constexpr double callSoon = 600;

    struct Fields {
        QString text;
        Date now;
        QList<CalEvent> events;
        std::optional<CommandBar::Preset> preset;
        bool snapshot = false;
        CommandBar::WorkHours hours;
    };
    struct Callbacks {
        std::function<void(const Phrase&)> onAdd = [](const Phrase&) {};
        std::function<void(const CalEvent&)> onJoin = [](const CalEvent&) {};
        std::function<void()> onShare = [] {};
        std::function<void()> onClose = [] {};
        std::function<void(const Intent&)> onIntent = [](const Intent&) {};
        std::function<void(const CalEvent&)> onOpen = [](const CalEvent&) {};
        // The store's refusal of a change, and the system beep.
        IntentPreview::Blocker blocker = [](const CalEvent&) { return std::nullopt; };
        std::function<void()> beep = [] {};
    };

    CommandView(Fields fields, Callbacks callbacks, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QLineEdit* field() const { return field_; }
    [[nodiscard]] const Phrase& understood() const { return understood_; }
    [[nodiscard]] const std::optional<Intent>& intent() const { return intent_; }
    // The heading above the field: the intent's verb, else what the bar reads.
    [[nodiscard]] QString heading() const;

    // The Return key's action.
    void submitText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A run of text on a line of pieces: its style and colour, the room before it (none for the
    // first), a column width it keeps whatever its length, or a place at the trailing edge.
    struct Piece {
        QString text;
        TextStyle style;
        QColor color;
        qreal gap = 8;
        qreal column = 0;
        bool trailing = false;
    };

    // One painted line of the result area; a row with an action takes clicks.
    struct Line {
        enum class Look { row, heading, change, detail, fact, box, add, confirm, card, pieces };
        Line(Look look_, QString title_, QString detail_ = {}, QString note_ = {}, QColor color_ = {},
             bool hot_ = false, std::function<void()> action_ = {})
            : look(look_), title(std::move(title_)), detail(std::move(detail_)), note(std::move(note_)),
              color(color_), hot(hot_), action(std::move(action_))
        {
        }
        Look look;
        QString title;
        QString detail;
        QString note;        // a fact's third line
        QColor color;        // a change line's colour; none means the ink
        bool hot = false;
        std::function<void()> action;
        QRectF frame;
        QList<Piece> pieces; // the runs of a line of pieces
    };
    // A line of runs on one baseline, taking clicks when it has an action.
    static Line piecesLine(QList<Piece> pieces, std::function<void()> action = {});

    void read();
    void submit(const Phrase& phrase);
    void apply(const Intent& intent);
    [[nodiscard]] bool refused(const Intent& intent) const;
    void move(Date to);
    [[nodiscard]] QList<Line> result() const;
    [[nodiscard]] QList<Line> eventResult() const;
    [[nodiscard]] QList<Line> joinResult() const;
    [[nodiscard]] QList<Line> suggestions() const;
    [[nodiscard]] QList<Line> presetHint() const;
    [[nodiscard]] QList<Line> intentResult(const Intent& intent) const;
    [[nodiscard]] QList<Line> findResult(const Intent::Find& find) const;
    [[nodiscard]] QList<Line> changeResult(const IntentPreview::Change& change) const;
    [[nodiscard]] QList<Line> pushResult(const Intent& intent, const Intent::Push& push) const;
    [[nodiscard]] QList<Line> renameResult(const Intent& intent, const Intent::Rename& rename) const;
    [[nodiscard]] qreal lineHeight(const Line& line) const;
    [[nodiscard]] bool isChangePreview() const;
    void layOut();
    void placeButtons();
    [[nodiscard]] qreal resultTop() const;
    void paintChips(QPainter& painter, qreal top) const;
    void paintLine(QPainter& painter, const Line& line) const;
    void paintFact(QPainter& painter, const Line& line) const;
    void paintCard(QPainter& painter, const Line& line) const;
    void paintPieces(QPainter& painter, const Line& line) const;

    Fields fields_;
    Callbacks callbacks_;
    Sky::Phase phase_;
    Palette pal_;
    QLineEdit* field_;
    PillButton* add_;
    PillButton* moveTo_;
    PillButton* confirm_;
    Phrase understood_;
    std::optional<Intent> intent_;
    std::optional<CommandBar::Clash> clash_;
    QList<Line> lines_;
};
