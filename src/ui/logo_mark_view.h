#pragma once

#include <QWidget>

// Kelvoy's mark as a view of a fixed size, its stripes faded up to `stripe` (see LogoMark).
class LogoMarkView final : public QWidget {
    Q_OBJECT
public:
    LogoMarkView(int stripe, QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int stripe_;
};
