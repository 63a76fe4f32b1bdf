// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The platform of the real program: QTimer, QMessageBox, QSoundEffect.
#pragma once

#include "platform/platform.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <random>

class QSoundEffect;

class QtPlatform : public Platform
{
public:
    // The sounds are loaded once the first window has been painted, so the
    // first window does not wait for the audio system; a sound played
    // before then is loaded when it is played.
    explicit QtPlatform(const QStringList &sounds = {});
    ~QtPlatform() override;

    Timer *createTimer(QObject *owner, const QString &name) override;
    void message(QWidget *owner, const QString &text) override;
    bool messageOpen() const override { return m_openMessages > 0; }
    void reseed() override;
    double draw() override;
    void playSound(const QString &name) override;
    void post(std::function<void()> fn) override;
    void endProcess() override;

private:
    void loadSounds(const QStringList &names);

    std::unique_ptr<QObject> m_afterFirstPaint;
    std::mt19937_64 m_random;
    int m_openMessages = 0;
    QHash<QString, QSoundEffect *> m_sounds;
};
