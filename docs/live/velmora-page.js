// The page around the show: reads the fragment (#frame=T&size=WxH, #wav=S&seed=N,
// #start=T, #stats), starts the sound worklet and the show's module, and hands the
// offline modes' files to the page as data URLs in #velmora-result.
"use strict";

const kSampleRate = 44100;
const params = new URLSearchParams(location.hash.slice(1));
const resultElement = document.getElementById("velmora-result");
const titleElement = document.getElementById("velmora-title");
const startButton = document.getElementById("velmora-start");
const errorElement = document.getElementById("velmora-error");
const canvas = document.getElementById("velmora-canvas");

function showError(text) {
  errorElement.textContent = text;
  errorElement.hidden = false;
  titleElement.hidden = false;
}

function finish(text) {
  resultElement.textContent = text;
  resultElement.setAttribute("data-done", "");
}

function dataUrl(type, bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return "data:" + type + ";base64," + btoa(text);
}

function seedOf() {
  return params.has("seed") ? Number(params.get("seed")) >>> 0 : null;
}

async function soundBytes() {
  const response = await fetch("velmora-sound.wasm");
  if (!response.ok) throw new Error("velmora-sound.wasm: " + response.status);
  return response.arrayBuffer();
}

// A worklet node on context running the sound module; resolves once its song
// is loaded. onMessage sees every later message.
async function soundNode(context, settings, onMessage) {
  await context.audioWorklet.addModule("velmora-worklet.js");
  const node = new AudioWorkletNode(context, "velmora-sound", {
    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
    processorOptions: settings });
  const bytes = await soundBytes();
  await new Promise((resolve, reject) => {
    node.port.onmessage = (event) => {
      if (event.data.error) reject(new Error(event.data.error));
      else if (event.data.ready) resolve();
      else onMessage(event.data);
    };
    node.port.postMessage({ wasm: bytes }, [bytes]);
  });
  node.port.onmessage = (event) => onMessage(event.data);
  node.connect(context.destination);
  return node;
}

// #wav=S: the first S seconds through the worklet in an OfflineAudioContext; the
// WAV holds the 16-bit samples the worklet played.
async function renderWav(seconds) {
  const frames = Math.max(1, Math.round(seconds * kSampleRate));
  const context = new OfflineAudioContext(2, frames, kSampleRate);
  let delivered;
  const samples = new Promise((resolve) => { delivered = resolve; });
  const node = await soundNode(context,
    { live: false, startMs: 0, seed: seedOf() ?? 1, collectFrames: frames },
    (message) => { if (message.samples) delivered(message); });
  node.port.postMessage({ play: true });
  const played = await context.startRendering();
  const { header, samples: pcm } = await samples;
  // What the context played must be those samples, to the bit.
  const left = played.getChannelData(0);
  const right = played.getChannelData(1);
  let differing = 0;
  for (let i = 0; i < frames; ++i) {
    if (left[i] * 32768 !== pcm[2 * i] || right[i] * 32768 !== pcm[2 * i + 1]) ++differing;
  }
  resultElement.setAttribute("data-played-differing", String(differing));
  const wav = new Uint8Array(44 + pcm.byteLength);
  wav.set(header, 0);
  wav.set(new Uint8Array(pcm.buffer, pcm.byteOffset, pcm.byteLength), 44);
  finish(dataUrl("audio/wav", wav));
}

// The show's module, started with the arguments the desktop program takes.
function runShow(argumentsOfShow, onExit) {
  window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => { console.log(text); printed.push(text); },
    printErr: (text) => console.warn(text),
    velmoraPage: pageForModule,
    velmoraAudio: audio,
    onRuntimeInitialized: () => {
      try {
        Module.callMain(argumentsOfShow);
      } catch (error) {
        if (!(error && error.name === "ExitStatus")) showError(String(error));
      }
    },
    onExit,
    // A crash of the module ends an offline mode too, with the reason in the page.
    onAbort: (what) => { showError("The show stopped: " + what); finish(""); },
  };
  const script = document.createElement("script");
  script.src = "velmora.js";
  script.onerror = () => showError("velmora.js could not be loaded.");
  document.body.appendChild(script);
}

const printed = [];
const releasedKeys = [];
let resized = false;
const pageForModule = {
  showError,
  takeKeys: (capacity) => releasedKeys.splice(0, capacity),
  takeResized: () => { const was = resized; resized = false; return was; },
};
window.addEventListener("resize", () => { resized = true; });

// The live sound: what the show's AudioOut asks of the page.
const audio = {
  context: null,
  node: null,
  startedAt: null,  // context time of the song's first frame
  start() {
    if (!this.node) return false;
    this.node.port.postMessage({ play: true });
    return true;
  },
  stop() {
    if (this.node) this.node.port.postMessage({ stop: true });
  },
  latencySeconds() {
    return this.context ? (this.context.baseLatency || 0) + (this.context.outputLatency || 0) : 0;
  },
  // Song frames heard at a performance.now reading, from the context's output timestamp.
  heard() {
    if (!this.context || this.startedAt === null) return null;
    let stamp = this.context.getOutputTimestamp();
    if (!stamp.performanceTime) {
      stamp = { contextTime: this.context.currentTime - this.latencySeconds(),
                performanceTime: performance.now() };
    }
    return { frames: (stamp.contextTime - this.startedAt) * kSampleRate,
             atMs: stamp.performanceTime };
  },
  setVolume(volume) {
    if (this.node) this.node.port.postMessage({ volume });
  },
};

function keyCode(event) {
  if (event.key === "Escape") return 27;
  return event.keyCode || 0;
}

async function startLive() {
  startButton.disabled = true;
  const startSeconds = params.has("start") ? Number(params.get("start")) : 0;
  const size = (params.get("size") || "1280x720").split("x").map(Number);
  try {
    const context = new AudioContext({ sampleRate: kSampleRate, latencyHint: "playback" });
    await context.resume();
    audio.context = context;
    audio.node = await soundNode(context,
      { live: true, startMs: Math.round(Math.min(startSeconds, 1e6) * 1000), seed: seedOf() },
      (message) => { if (typeof message.started === "number") audio.startedAt = message.started; });
  } catch (error) {
    // The show goes on without sound, as on a desktop without a sound card.
    console.warn("velmora: no sound: " + error);
    audio.node = null;
  }
  titleElement.hidden = true;
  const args = [String(size[0]), String(size[1]), "0", "--start", String(startSeconds)];
  if (seedOf() !== null) args.push("--seed", String(seedOf()));
  if (params.has("stats")) args.push("--stats");
  window.addEventListener("keyup", (event) => releasedKeys.push(keyCode(event)));
  runShow(args, (status) => {
    if (audio.context) audio.context.close();
    if (params.has("stats")) finish(printed.join("\n"));
    titleElement.hidden = false;
    startButton.hidden = true;
    if (status !== 0 && errorElement.hidden) showError("The show ended with status " + status + ".");
  });
}

function goFullScreen() {
  if (!document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

function main() {
  if (!window.WebGL2RenderingContext || !window.AudioWorkletNode) {
    showError("This browser lacks " + (!window.WebGL2RenderingContext ? "WebGL 2" : "AudioWorklet") +
              ", which the show needs.");
    return;
  }
  if (params.has("wav")) {
    titleElement.hidden = true;
    renderWav(Number(params.get("wav"))).catch((error) => { showError(String(error)); finish(""); });
    return;
  }
  if (params.has("frame")) {
    titleElement.hidden = true;
    const size = params.get("size") || "1280x720";
    const args = ["--frame", params.get("frame"), "--size", size, "--out", "/still.png"];
    if (seedOf() !== null) args.push("--seed", String(seedOf()));
    runShow(args, (status) => {
      if (status !== 0) { showError("The still failed with status " + status + "."); finish(""); return; }
      finish(dataUrl("image/png", Module.FS.readFile("/still.png")));
    });
    return;
  }
  startButton.hidden = false;
  startButton.addEventListener("click", () => { goFullScreen(); startLive(); }, { once: true });
  document.addEventListener("click", goFullScreen);
  document.addEventListener("keydown", (event) => { if (event.key !== "Escape") goFullScreen(); });
}

main();
