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
    this.sounding = 0;
  }

  // Called from the reader's first key or touch, and each one after. A running context plays
  // silence, and keeps the renderer busy doing so, hidden or not: it runs only while a tone
  // sounds. Once the reader has pressed or touched, the page may resume it at any time.
  unlock() {
    if (this.makeContext === null || this.context !== null) return;
    try {
      this.context = this.makeContext();
    } catch (error) {
      this.makeContext = null;
      return;
    }
    if (this.context.state === 'running') this.context.suspend();
  }

  beep() {
    if (this.context === null) return;
    const context = this.context;
    this.sounding += 1;
    Promise.resolve(context.resume()).then(() => {
      const start = context.currentTime;
      const tone = context.createOscillator();
      const level = context.createGain();
      tone.type = 'square';
      tone.frequency.value = careerBeepHertz;
      level.gain.value = careerBeepVolume;
      tone.connect(level);
      level.connect(context.destination);
      tone.onended = () => {
        this.sounding -= 1;
        if (this.sounding === 0) context.suspend();
      };
      tone.start(start);
      tone.stop(start + careerBeepSeconds);
    }, () => { this.sounding -= 1; });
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
