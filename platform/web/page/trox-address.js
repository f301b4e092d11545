// The page's address, read and checked: which run of the show it asks for (the command line the
// program gets) or, for a parameter the page cannot take, a short message that names it and
// the values it takes. Also reads the scene list the build writes (scenes.txt). Loaded by the
// page as a plain script (window.TroxAddress) and by the page's tests under Node.
'use strict';

(function (exports) {
  // Show frames a second.
  const FrameRate = 70;

  // The scene list as `trox --list-scenes` writes it: { id, title, start, length } a scene,
  // start and length in show frames. Null when Text is not such a list.
  function parseScenes(text) {
    const scenes = [];
    const time = (m, s, f) => (Number(m) * 60 + Number(s)) * FrameRate + Number(f);
    for (const line of String(text).split('\n')) {
      const match = /^(\S+)\s+(\d+):(\d\d)\.(\d\d)\s+(\d+):(\d\d)\.(\d\d)\s+(.*?)\s*$/.exec(line);
      if (!match) continue;
      scenes.push({ id: match[1], title: match[8], start: time(match[2], match[3], match[4]),
                    length: time(match[5], match[6], match[7]) });
    }
    return scenes.length > 0 ? scenes : null;
  }

  // A show frame as m:ss.ff (ff: frames at 70 a second), as the scene list and ?t= write it.
  function formatTime(frame) {
    const seconds = Math.floor(frame / FrameRate);
    const pad = (n) => String(n).padStart(2, '0');
    return `${Math.floor(seconds / 60)}:${pad(seconds % 60)}.${pad(frame % FrameRate)}`;
  }

  // A time as ?t= takes it: m:ss.ff, m:ss or whole seconds; the show frame, or null.
  function parseTime(text) {
    let match = /^(\d{1,2}):(\d\d)(?:\.(\d\d))?$/.exec(text);
    if (match) {
      if (Number(match[2]) > 59 || (match[3] && Number(match[3]) >= FrameRate)) return null;
      return (Number(match[1]) * 60 + Number(match[2])) * FrameRate + Number(match[3] || 0);
    }
    match = /^(\d{1,4})$/.exec(text);
    return match ? Number(match[1]) * FrameRate : null;
  }

  // A value as the messages quote it: a long one cut short.
  function quote(value) {
    const shown = value.length > 40 ? value.slice(0, 40) + '…' : value;
    return `“${shown}”`;
  }

  function sceneList(scenes) {
    return scenes.map((s) => `  ${s.id.padEnd(16)} ${s.title}`).join('\n');
  }

  // The parameters the page takes: what each is for (in the messages), and whether it takes a
  // value. Others in the address (a campaign tag a link picked up) are left alone.
  const Parameters = {
    b: 'lets Esc end a scene, as the show’s /B does',
    scene: 'starts the show at a scene',
    until: 'ends the show after a scene',
    t: 'starts the show at a moment, such as ?t=4:06.52 (minutes, seconds, frames at 70 a second)',
    loop: 'plays the show again when it ends',
    offline: 'runs the show as fast as the browser goes, without sound, the same every time',
    frames: 'ends an ?offline run after that many frames',
    keep: 'keeps these frames of an ?offline run for the page’s tests',
    samples: 'keeps the sound of these frames of an ?offline run for the page’s tests',
  };
  const Flags = new Set(['b', 'loop', 'offline']);

  // Reads Search (location.search) against Scenes (parseScenes). Returns { error } with the
  // message for the visitor, or { args, offline, loop, scene, at, until, frames, keep, samples } where
  // args is the program's command line.
  function readAddress(search, scenes) {
    const params = new URLSearchParams(search);
    const fail = (text) => ({ error: text });
    for (const name of Object.keys(Parameters)) {
      const values = params.getAll(name);
      if (values.length > 1) return fail(`The address gives ?${name} ${values.length} times; give it once (it ${Parameters[name]}).`);
      if (values.length === 1 && Flags.has(name) && values[0] !== '')
        return fail(`?${name} takes no value (it ${Parameters[name]}): write ?${name} alone, not ?${name}=${quote(values[0]).slice(1, -1)}.`);
    }
    const run = { offline: params.has('offline'), loop: params.has('loop'), scene: '', until: '',
                  at: null, keep: new Set(), samples: null, frames: 0 };
    const findScene = (name) => {
      const value = params.get(name);
      const what = name === 'scene' ? 'the scene the show starts at' : 'the scene after which the show ends';
      if (value === '') return fail(`?${name} needs a scene id: ${what}, such as ?${name}=main.4. The scenes:\n${sceneList(scenes)}`);
      const found = scenes.find((s) => s.id === value);
      if (!found) return fail(`The show has no scene ${quote(value)} (in ?${name}=). ?${name} takes one of these:\n${sceneList(scenes)}`);
      return found;
    };
    let scene = null;
    let until = null;
    if (params.has('scene')) {
      scene = findScene('scene');
      if (scene.error) return scene;
    }
    if (params.has('until')) {
      until = findScene('until');
      if (until.error) return until;
    }
    const last = scenes[scenes.length - 1];
    const end = last.start + last.length;
    if (params.has('t')) {
      const value = params.get('t');
      const frame = parseTime(value);
      if (frame === null || frame >= end)
        return fail(`?t takes a moment of the show from 0:00.00 to ${formatTime(end - 1)} as minutes:seconds.frames (70 frames a second), such as ?t=4:06.52; not ${quote(value)}.`);
      if (scene) return fail('?t and ?scene both choose where the show starts; give one of them.');
      run.at = frame;
      scene = scenes.filter((s) => s.start <= frame).pop();
    }
    if (scene && until && scenes.indexOf(until) < scenes.indexOf(scene))
      return fail(`?until=${until.id} (${until.title}) comes before the show’s start, ${scene.id} (${scene.title}); ?until names a scene from there on.`);
    for (const name of ['frames', 'keep', 'samples']) {
      if (params.has(name) && !run.offline) return fail(`?${name} ${Parameters[name]}; add ?offline, or leave ?${name} out.`);
    }
    if (run.offline && run.loop) return fail('?loop plays until the page is closed, and an ?offline run has an end; leave out one of them.');
    if (params.has('frames')) {
      const value = params.get('frames');
      if (!/^[1-9]\d{0,8}$/.test(value)) return fail(`?frames takes a whole number of frames from 1 (it ${Parameters.frames}); not ${quote(value)}.`);
      run.frames = Number(value);
    }
    if (params.has('keep')) {
      const value = params.get('keep');
      if (!/^\d{1,9}(,\d{1,9})*$/.test(value)) return fail(`?keep takes frame numbers separated by commas, such as ?keep=100,200; not ${quote(value)}.`);
      for (const part of value.split(',')) run.keep.add(Number(part));
    }
    if (params.has('samples')) {
      const match = /^(\d{1,9})-(\d{1,9})$/.exec(params.get('samples'));
      if (!match || Number(match[2]) < Number(match[1])) return fail(`?samples takes a range of frames FIRST-LAST, such as ?samples=100-200; not ${quote(params.get('samples'))}.`);
      run.samples = [Number(match[1]), Number(match[2])];
    }
    run.scene = scene ? scene.id : '';
    run.until = until ? until.id : '';
    const args = [];
    if (params.has('b')) args.push('/B');
    args.push('--data', '/data');
    if (run.offline) args.push('--offline');
    if (run.frames) args.push('--max-frames', String(run.frames));
    if (run.scene) args.push('--scene', run.scene);
    if (run.at !== null && run.at > scene.start) args.push('--at', formatTime(run.at));
    if (run.until) args.push('--until', run.until);
    if (run.loop) args.push('--loop');
    run.args = args;
    return run;
  }

  Object.assign(exports, { FrameRate, parseScenes, formatTime, parseTime, readAddress, sceneList });
})(typeof module === 'object' && module.exports ? module.exports : (window.TroxAddress = {}));
