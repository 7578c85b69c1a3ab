#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTextItem>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Every run of text a view draws, with the box its letters take and the room it was allowed:
// the view is rendered onto a device whose engine only writes the texts down. A text fits when
// its box lies inside its room, which is the clip (the widget's visible part and any clip the
// painter set) at the moment it was drawn.
class DrawnTexts {
public:
    struct Text {
        QString text;
        QRectF box;  // the letters' advance and line height, in the view's coordinates
        QRectF room; // where drawing showed
        QColor ink;  // the pen's colour
        [[nodiscard]] bool fits() const
        {
            constexpr qreal slack = 0.5;
            return box.left() >= room.left() - slack && box.right() <= room.right() + slack;
        }
        [[nodiscard]] bool cut() const { return text.endsWith(QChar(0x2026)); }
    };

    explicit DrawnTexts(QWidget& view)
    {
        Device device(view.size(), *this);
        view.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // What `paint` draws on a device of `size`.
    DrawnTexts(QSize size, const std::function<void(QPainter&)>& paint)
    {
        Device device(size, *this);
        QPainter painter(&device);
        paint(painter);
    }

    [[nodiscard]] const std::vector<Text>& all() const { return texts_; }
    // The drawn runs that contain `part`.
    [[nodiscard]] std::vector<Text> containing(const QString& part) const
    {
        std::vector<Text> found;
        for (const Text& text : texts_) {
            if (text.text.contains(part))
                found.push_back(text);
        }
        return found;
    }
    // The runs whose letters run past their room.
    [[nodiscard]] std::vector<Text> overflowing() const
    {
        std::vector<Text> found;
        for (const Text& text : texts_) {
            if (!text.fits())
                found.push_back(text);
        }
        return found;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine(QRectF bounds, DrawnTexts& out) : QPaintEngine(AllFeatures), bounds_(bounds), out_(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font());
            const QTransform toDevice = painter()->deviceTransform();
            const QRectF box = toDevice.mapRect(
                QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.height()));
            QRectF room = systemClip().isEmpty() ? bounds_ : QRectF(systemClip().boundingRect());
            if (painter()->hasClipping())
                room &= toDevice.mapRect(painter()->clipBoundingRect());
            out_.texts_.push_back({item.text(), box, room, painter()->pen().color()});
        }

    private:
        QRectF bounds_;
        DrawnTexts& out_;
    };

    class Device final : public QPaintDevice {
    public:
        Device(QSize size, DrawnTexts& out) : size_(size), engine_(QRectF(QPointF(), size), out) {}
        QPaintEngine* paintEngine() const override { return &engine_; }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return QPaintDevice::metric(metric);
            }
        }

    private:
        QSize size_;
        mutable Engine engine_;
    };

    std::vector<Text> texts_;
};
