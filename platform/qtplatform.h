// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The platform of the real program: QTimer, QMessageBox, and the sounds of
// a SoundPlayer once the program has handed it one.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <random>

class QMessageBox;
class QWidget;

namespace platform {

class SoundPlayer;

// The game's message box over `owner`: the text, one OK button, no icon, the
// program's title as caption, and as much room right of the text as left.
QMessageBox *newMessageBox(QWidget *owner, const QString &text);

class QtPlatform : public Platform
{
public:
    QtPlatform();
    ~QtPlatform() override;

    Timer *createTimer(QObject *owner, const QString &name) override;
    void reseed() override;
    double draw() override;
    // Silent until a player has been set.
    void playSound(const QString &name) override;
    void post(std::function<void()> fn) override;
    void endProcess() override;

    // The player of the sounds from now on (the program loads it from the
    // sound module after its first paint).
    void setSoundPlayer(std::unique_ptr<SoundPlayer> player);
    bool hasSoundPlayer() const { return m_soundPlayer != nullptr; }

protected:
    void showMessage(QWidget *owner, const QString &text) override;

private:
    std::mt19937_64 m_random;
    std::unique_ptr<SoundPlayer> m_soundPlayer;
};

} // namespace platform
