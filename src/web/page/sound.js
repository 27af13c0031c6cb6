// The PC's speaker: a short square-wave tone for each beep, through Web Audio. Browsers let a
// page sound only after the reader has pressed a key or touched it, so the audio starts then;
// a beep before that is silent, as it would be unheard anyway.
const careerBeepHertz = 896;
const careerBeepSeconds = 0.15;
const careerBeepVolume = 0.05;

class CareerSpeaker {
  // `makeContext` makes an AudioContext (a stand-in in the tests).
  constructor(makeContext) {
    this.makeContext = makeContext;
    this.context = null;
  }

  // Called from the reader's first key or touch, and each one after (resuming a context the
  // browser suspended).
  unlock() {
    if (this.makeContext === null) return;
    if (this.context === null) {
      try {
        this.context = this.makeContext();
      } catch (error) {
        this.makeContext = null;
        return;
      }
    }
    if (this.context.state === 'suspended') this.context.resume();
  }

  beep() {
    if (this.context === null || this.context.state !== 'running') return;
    const start = this.context.currentTime;
    const tone = this.context.createOscillator();
    const level = this.context.createGain();
    tone.type = 'square';
    tone.frequency.value = careerBeepHertz;
    level.gain.value = careerBeepVolume;
    tone.connect(level);
    level.connect(this.context.destination);
    tone.start(start);
    tone.stop(start + careerBeepSeconds);
  }
}

// The speaker of this page, unlocked by the reader's first key or touch.
function careerPageSpeaker() {
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const speaker = new CareerSpeaker(() => new AudioContextClass());
  if (!AudioContextClass) return speaker;
  const unlock = () => speaker.unlock();
  window.addEventListener('keydown', unlock, true);
  window.addEventListener('pointerdown', unlock, true);
  return speaker;
}
