// The show's sound on the browser's audio thread: the sound module (the song
// player and synthesizer in WebAssembly, posted here as bytes by the page) renders
// each 128-frame block as the 16-bit samples the desktop's output makes, and the
// worklet plays exactly those samples. For a WAV it also hands the samples back.
"use strict";

// Stand-ins for whatever the module imports but never calls here.
function importsOf(module, memoryOf) {
  const imports = {};
  for (const wanted of WebAssembly.Module.imports(module)) {
    imports[wanted.module] = imports[wanted.module] || {};
    let value = () => 0;
    if (wanted.name === "clock_time_get") {
      // Nanoseconds since some start, for the LFOs' unpredictable seeds.
      value = (id, precision, at) => {
        new DataView(memoryOf().buffer).setBigUint64(at, BigInt(Math.round(currentTime * 1e9)) +
          BigInt(Date.now()) * 1000000n, true);
        return 0;
      };
    } else if (wanted.name === "proc_exit" || wanted.name === "abort") {
      value = () => { throw new Error("the sound module stopped (" + wanted.name + ")"); };
    }
    imports[wanted.module][wanted.name] = value;
  }
  return imports;
}

class VelmoraSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    // live: as the show plays it; startMs; seed (null: unpredictable);
    // collectFrames: how many frames to hand back as 16-bit samples (0: none).
    this.settings = options.processorOptions;
    this.sound = null;
    this.playing = false;
    this.announced = false;
    this.ended = false;
    this.volume = 1;
    const collect = this.settings.collectFrames || 0;
    this.collected = collect > 0 ? new Int16Array(collect * 2) : null;
    this.collectedFrames = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.wasm) {
      this.load(message.wasm).catch((error) => this.port.postMessage({ error: String(error) }));
    } else if (message.play) {
      this.playing = true;
    } else if (message.stop) {
      this.playing = false;
    } else if (typeof message.volume === "number") {
      this.volume = message.volume;
    }
  }

  async load(bytes) {
    const module = await WebAssembly.compile(bytes);
    let memory = null;
    const instance = await WebAssembly.instantiate(module, importsOf(module, () => memory));
    const sound = instance.exports;
    memory = sound.memory;
    if (sound._initialize) sound._initialize();
    const s = this.settings;
    const seeded = s.seed !== null && s.seed !== undefined;
    if (!sound.velmora_sound_start(s.live ? 1 : 0, s.startMs | 0, seeded ? 1 : 0,
                                   seeded ? s.seed >>> 0 : 0)) {
      throw new Error("the show's song did not load");
    }
    this.sound = sound;
    this.port.postMessage({ ready: true });
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0];
    const right = out[1] || out[0];
    if (!this.sound || !this.playing) {
      left.fill(0);
      right.fill(0);
      return true;
    }
    if (!this.announced) {
      // The context time of the song's first frame: the page's clock of the heard song.
      this.port.postMessage({ started: currentTime });
      this.announced = true;
    }
    const frames = left.length;
    const still = this.sound.velmora_sound_render(frames);
    const samples = new Int16Array(this.sound.memory.buffer,
                                   this.sound.velmora_sound_samples(), frames * 2);
    const gain = this.volume / 32768;
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i] * gain;
      right[i] = samples[2 * i + 1] * gain;
    }
    if (this.collected && this.collectedFrames * 2 < this.collected.length) {
      const take = Math.min(frames, this.collected.length / 2 - this.collectedFrames);
      this.collected.set(samples.subarray(0, take * 2), this.collectedFrames * 2);
      this.collectedFrames += take;
      if (this.collectedFrames * 2 === this.collected.length) {
        const header = new Uint8Array(this.sound.memory.buffer,
                                      this.sound.velmora_sound_wav_header(this.collectedFrames), 44);
        this.port.postMessage({ header: header.slice(), samples: this.collected },
                              [this.collected.buffer]);
        this.collected = null;
      }
    }
    if (!still && !this.ended) {
      this.ended = true;
      this.port.postMessage({ ended: true });
    }
    return true;
  }
}

registerProcessor("velmora-sound", VelmoraSound);
