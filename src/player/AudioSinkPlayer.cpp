// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module: the workout's sounds through a QAudioSink on a thread of its
// own. The only piece of the program that links Qt Multimedia.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "player/PlayerModule.h"
#include "sound/Mixer.h"

namespace zirbel::player {

namespace {

constexpr int kRate = 48000;
// The sink costs CPU by how often it wakes, which falls as its buffer grows;
// what is written ahead (about half the buffer) still plays after a pause or a
// cleared box, so the buffer stays short of a third of a second.
constexpr int kPumpMs = 100;
constexpr int kBufferMs = 300;
constexpr int kCloseWaitMs = 500;

std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the two threads share; each holds the lock only to copy in or render a few ms.
struct Shared {
  std::mutex lock;
  sound::Mixer mixer{kRate};
  std::atomic<double> latencyMs{0};
};

// Lives on the sound thread: opens the device there and feeds it every few ms.
class Feeder : public QObject {
  Q_OBJECT
 public:
  explicit Feeder(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  void open() { emit opened(startSink()); }

  // A new stream in place of the old one, whose buffer is dropped unheard.
  void restart() {
    if (failed_ || sink_ == nullptr) return;
    close();
    delete sink_;
    sink_ = nullptr;
    io_ = nullptr;
    {
      std::lock_guard<std::mutex> guard(shared_->lock);
      shared_->mixer.restartStream();
    }
    if (!startSink()) {
      failed_ = true;
      emit failed();
    }
  }

  void close() {
    if (pump_ != nullptr) pump_->stop();
    if (sink_ != nullptr) {
      sink_->disconnect(this);
      sink_->reset();
      sink_->stop();
    }
  }

 signals:
  void opened(bool ok);
  void failed();

 private:
  bool startSink() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) return false;
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    io_ = sink_->start();
    if (io_ == nullptr || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
      return false;
    }
    connect(sink_, &QAudioSink::stateChanged, this, [this] { checkSink(); });
    if (pump_ == nullptr) {
      pump_ = new QTimer(this);
      pump_->setTimerType(Qt::PreciseTimer);
      pump_->setInterval(kPumpMs);
      connect(pump_, &QTimer::timeout, this, &Feeder::feed);
    }
    pump_->start();
    return true;
  }

  void checkSink() {
    if (failed_) return;
    const QAudio::Error e = sink_->error();
    if (e == QAudio::NoError || e == QAudio::UnderrunError) return;
    failed_ = true;
    pump_->stop();
    emit failed();
  }

  void feed() {
    if (failed_) return;
    const std::int64_t now = steadyNs();
    const std::int64_t played = sink_->processedUSecs();
    std::vector<std::int16_t> samples(
        static_cast<std::size_t>(std::max<qsizetype>(0, sink_->bytesFree() / 2)));
    {
      std::lock_guard<std::mutex> guard(shared_->lock);
      shared_->mixer.observe(now, played);
      if (!samples.empty()) shared_->mixer.render(samples.data(), samples.size());
      shared_->latencyMs = static_cast<double>(shared_->mixer.latencyNs()) / 1e6;
    }
    if (!samples.empty())
      io_->write(reinterpret_cast<const char*>(samples.data()), 2 * static_cast<qint64>(samples.size()));
    checkSink();
  }

  std::shared_ptr<Shared> shared_;
  QAudioSink* sink_ = nullptr;
  QIODevice* io_ = nullptr;
  QTimer* pump_ = nullptr;
  bool failed_ = false;
};

class AudioSinkPlayer : public Player {
 public:
  explicit AudioSinkPlayer(std::function<void(Status)> status) : status_(std::move(status)) {
    thread_->setObjectName(QStringLiteral("sonido"));
    feeder_ = new Feeder(shared_);
    feeder_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::started, feeder_, &Feeder::open);
    QObject::connect(thread_, &QThread::finished, feeder_, &QObject::deleteLater);
    // Reported on the opening thread, through its event loop.
    QObject::connect(feeder_, &Feeder::opened, &receiver_,
                     [this](bool ok) { status_(ok ? Status::Ready : Status::Unavailable); });
    QObject::connect(feeder_, &Feeder::failed, &receiver_, [this] { status_(Status::Failed); });
    thread_->start();
  }

  ~AudioSinkPlayer() override {
    QMetaObject::invokeMethod(feeder_, &Feeder::close, Qt::QueuedConnection);
    thread_->quit();
    // A device that hangs must not hang the window: the thread then ends on its own.
    if (thread_->wait(kCloseWaitMs)) {
      delete thread_;
    } else {
      QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
  }

  void schedule(std::int64_t fromNs, std::vector<sound::TimedSound> sounds) override {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.schedule(fromNs, std::move(sounds));
  }

  void scheduleSpeech(std::int64_t fromNs, std::vector<sound::TimedSpeech> speech) override {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.scheduleSpeech(fromNs, std::move(speech));
  }

  int sampleRate() const override { return kRate; }

  void cut() override {
    bool ahead = false;
    {
      std::lock_guard<std::mutex> guard(shared_->lock);
      shared_->mixer.clear();
      ahead = shared_->mixer.soundAhead();
    }
    // Only a stream with a sound still to come is worth a new one.
    if (ahead) QMetaObject::invokeMethod(feeder_, &Feeder::restart, Qt::QueuedConnection);
  }

  // No new stream here: it would take the other kind's sounds ahead with it, and
  // leave a gap while it opens.
  void cutCues() override {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.clearCues();
  }

  void cutSpeech() override {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.clearSpeech();
  }

  void silence() override {
    {
      std::lock_guard<std::mutex> guard(shared_->lock);
      shared_->mixer.clear();
    }
    // What the device already holds goes too.
    QMetaObject::invokeMethod(feeder_, &Feeder::close, Qt::QueuedConnection);
  }

  double latencyMs() const override { return shared_->latencyMs; }

 private:
  std::function<void(Status)> status_;
  QObject receiver_;  // on the opening thread: the feeder's reports arrive there
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  QThread* thread_ = new QThread;
  Feeder* feeder_ = nullptr;
};

}  // namespace

class AudioSinkModule : public QObject, public PlayerModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZIRBEL_PLAYER_MODULE_IID)
  Q_INTERFACES(zirbel::player::PlayerModule)
 public:
  std::unique_ptr<Player> open(std::function<void(Status)> status) override {
    return std::make_unique<AudioSinkPlayer>(std::move(status));
  }
};

}  // namespace zirbel::player

#include "AudioSinkPlayer.moc"
