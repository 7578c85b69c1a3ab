/*
 * Gives the island controller one interface to the program's shared objects, so that it need not
 * know the store or the delegate itself. Every method overrides one of the controller's services,
 * and the class holds references and no state.
 */
#pragma once

#include "shell/island/island_controller.h"

class AppDelegate;
class Store;

// The island's services over the shared store, the travel estimator and the settings; a press
// that joins or redraws goes through the delegate.
class LiveIsland final : public IslandController::Services {
public:
    // Also reads the desktop's motion setting, so the platform must be ready for that when this is
    // built.
    LiveIsland(Store& store, Travel& travel, Defaults& defaults, AppDelegate& delegate);

    [[nodiscard]] Date now() const override;
    [[nodiscard]] QList<CalEvent> events(Date now) const override;
    [[nodiscard]] Rhythm rhythm() const override;
    // A copy: adding to it does not reach the store, which is what putOffInsert is for.
    [[nodiscard]] QSet<QString> putOff() const override;
    [[nodiscard]] QSet<QString> joined() const override;
    [[nodiscard]] Travel::Trip trip(const CalEvent& event, Date now) const override;
    [[nodiscard]] std::optional<int> estimateMinutes(const CalEvent& event) const override;
    void join(const CalEvent& event) override;
    void openDirections(const QString& place, Travel::Mode mode) override;
    void putOffInsert(const QString& doneKey) override;
    void refreshSurfaces() override;
    [[nodiscard]] bool chime() const override;
    void playChime() override;
    [[nodiscard]] bool reduceMotion() const override;
    [[nodiscard]] const Defaults& defaults() const override;

private:
    // None of these is owned; all four must outlive the island's services.
    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    AppDelegate& delegate_;
};
