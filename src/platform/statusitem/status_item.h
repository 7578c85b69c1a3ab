#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

// One item of the desktop's tray: an image, a short text beside it, a tooltip, a click and a
// menu. Made by `StatusItemFactory::make`. Dropping the item removes it from the tray.
class StatusItem : public QObject {
    Q_OBJECT
public:
    // The image carries its device pixel ratio; it is shown as it is (not as a template).
    virtual void setImage(const QImage& image) = 0;
    // The text beside the image; hosts cannot show boldness, so it is only kept.
    virtual void setTitle(const QString& text, bool bold) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The menu a secondary click (or the host's menu gesture) opens; the caller keeps it, and
    // its later changes show. Set it before the event loop runs, as hosts read it once.
    virtual void setMenu(QMenu* menu) { menu_ = menu; }

    // What the item shows now.
    [[nodiscard]] const QImage& image() const { return image_; }
    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] bool bold() const { return bold_; }
    [[nodiscard]] const QString& toolTip() const { return toolTip_; }
    [[nodiscard]] QMenu* menu() const { return menu_; }

    // Where the item sits on screen: the host's geometry when it tells, else a 1×1 rectangle at
    // the point of the last click; none before the first click of a host that does not tell.
    [[nodiscard]] virtual std::optional<QRect> buttonFrame() const;
    // Whether the host fits every image into a small square icon with no text beside it, where a
    // wide image shrinks until it cannot be read.
    [[nodiscard]] virtual bool squeezesImages() const { return false; }
    // Whether a tray host has taken the item.
    [[nodiscard]] virtual bool isShowing() const = 0;

Q_SIGNALS:
    // A primary click, at the point the host gave (screen coordinates).
    void clicked(QPoint at);

protected:
    void keepImage(const QImage& image) { image_ = image; }
    void keepTitle(const QString& text, bool bold);
    void keepToolTip(const QString& text) { toolTip_ = text; }
    void noteClick(QPoint at);

private:
    QImage image_;
    QString title_;
    bool bold_ = false;
    QString toolTip_;
    QPointer<QMenu> menu_;
    std::optional<QPoint> lastClick_;
};
