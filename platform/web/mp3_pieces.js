// The browser decodes an MP3 only whole (decodeAudioData), which takes
// seconds for a soundtrack of minutes. Cut at frame boundaries, a file
// decodes in pieces that join into exactly the whole decode: the first piece
// (the file's start, with its LAME/Xing frame) as the whole decode begins, a
// later one without the frames before it, so it begins with a few frames of
// overlap that fill the decoder's bit reservoir and filter memory; their
// samples are dropped, and the next ones must equal the previous piece's
// last ones sample for sample before the piece is taken. The decoder's own
// start delay (529 samples) and the encoder's delay and padding (the LAME
// tag) place each piece and end the last.
//
// Where a file cannot be cut exactly (no LAME/Xing frame, not MPEG-1 Layer
// III, a rate other than the context's, which the decoder would resample
// piece by piece, or frames that do not parse), it is decoded whole; a piece
// that fails to decode or to join (or a fault here) has the rest taken from a
// whole decode.
'use strict';

const helix7Mp3 = (() => {
    const samplesPerFrame = 1152;
    const decoderDelay = 529;
    const overlapFrames = 8;           // dropped at a later piece's start
    const checkedFrames = 4;           // the overlap's last frames, checked against the piece before
    const firstPieceFrames = 128;      // about 3 s: what the show waits for
    const largestPieceFrames = 2048;   // pieces double up to about 50 s
    const bitrates = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0];
    const rates = [44100, 48000, 32000, 0];

    // MPEG-1 Layer III frame at `at`: its length in bytes and rate, or null.
    function frameAt(bytes, at) {
        if (at + 4 > bytes.length || bytes[at] !== 0xff || (bytes[at + 1] & 0xfe) !== 0xfa) return null;
        const bitrate = bitrates[bytes[at + 2] >> 4], rate = rates[(bytes[at + 2] >> 2) & 3];
        if (!bitrate || !rate) return null;
        return {length: Math.floor(144000 * bitrate / rate) + ((bytes[at + 2] >> 1) & 1), rate};
    }

    // Where the audio frames start and what the LAME/Xing frame says, or
    // null where the file cannot be cut exactly.
    function layout(bytes) {
        let start = 0;
        if (bytes.length >= 10 && String.fromCharCode(...bytes.subarray(0, 3)) === 'ID3')
            start = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | bytes[9] & 0x7f);
        const first = frameAt(bytes, start);
        if (!first) return null;
        const mono = (bytes[start + 3] >> 6) === 3;
        const tag = start + 4 + (mono ? 17 : 32);
        const name = String.fromCharCode(...bytes.subarray(tag, tag + 4));
        if ((name !== 'Xing' && name !== 'Info') || tag + 8 > bytes.length || !(bytes[tag + 7] & 1)) return null;
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const frameCount = view.getUint32(tag + 8);
        if (frameCount === 0) return null;
        let lame = tag + 8 + 4;
        for (const [flag, size] of [[2, 4], [4, 100], [8, 4]]) if (bytes[tag + 7] & flag) lame += size;
        // The delays are in a LAME tag (LAME's own, or FFmpeg's, which writes one alike).
        const encoder = String.fromCharCode(...bytes.subarray(lame, lame + 4));
        if (lame + 24 > start + first.length || !['LAME', 'Lavf', 'Lavc'].includes(encoder)) return null;
        const delays = bytes[lame + 21] << 16 | bytes[lame + 22] << 8 | bytes[lame + 23];
        // The frames after the LAME/Xing frame, each where the one before ends.
        const offsets = [];
        for (let at = start + first.length, frame; offsets.length < frameCount; at += frame.length) {
            frame = frameAt(bytes, at);
            if (!frame || frame.rate !== first.rate) return null;
            offsets.push(at);
        }
        const lastFrame = offsets[frameCount - 1];
        offsets.push(Math.min(bytes.length, lastFrame + frameAt(bytes, lastFrame).length));
        const encoderDelay = delays >> 12, padding = delays & 0xfff;
        return {rate: first.rate, offsets, skip: encoderDelay + decoderDelay,
                length: frameCount * samplesPerFrame - encoderDelay - padding};
    }

    async function decodeWhole(bytes, rate) {
        try {
            return await new OfflineAudioContext(2, 1, rate).decodeAudioData(bytes.slice().buffer);
        } catch (error) {
            return null;
        }
    }

    const channels = decoded => decoded.numberOfChannels > 1
        ? [decoded.getChannelData(0), decoded.getChannelData(1)]
        : [decoded.getChannelData(0), decoded.getChannelData(0)];

    // Decodes `bytes` at `rate`. The result's `pieces` fill in order, each
    // {left, right} following the one before without gap or overlap, until
    // `ended` (at `endedAt`, performance.now()'s time); `failed` when nothing
    // could be decoded. `length`: the frames to come where the file says (its
    // LAME tag), else 0. `changed()` resolves at the next piece or the end.
    // A reader may drop the pieces it has taken (set them to null).
    function decode(bytes, rate) {
        const cut = layout(bytes);
        const state = {pieces: [], ended: false, failed: false, frames: 0, wakers: [],
                       length: cut && cut.rate === rate ? cut.length : 0,
                       changed: () => new Promise(resolve => state.ended ? resolve() : state.wakers.push(resolve))};
        let last = null;  // the latest piece, which the next must join
        const add = piece => {
            if (piece) {
                state.pieces.push(piece);
                state.frames += piece.left.length;
                last = piece;
            }
            state.wakers.splice(0).forEach(wake => wake());
        };
        const end = () => {
            state.ended = true;
            state.endedAt = performance.now();
            add(null);
        };
        // The whole decode past the frames taken so far.
        const restFromWhole = async () => {
            const decoded = await decodeWhole(bytes, rate);
            if (decoded && decoded.length > state.frames) {
                const [left, right] = channels(decoded);
                add({left: left.subarray(state.frames), right: right.subarray(state.frames)});
            }
            state.failed = state.frames === 0;
            end();
        };
        if (!cut || cut.rate !== rate || cut.offsets.length <= firstPieceFrames + overlapFrames) {
            restFromWhole();
            return state;
        }
        (async () => {
            // Frames are numbered from the first after the LAME/Xing frame; the
            // whole decode's sample 0 is the first one's sample `skip`.
            const startOf = frame => Math.min(cut.length, frame * samplesPerFrame - cut.skip);
            const firstBytes = bytes.subarray(0, cut.offsets[firstPieceFrames]);
            const first = await decodeWhole(firstBytes, rate);
            if (!first || first.length !== startOf(firstPieceFrames)) return restFromWhole();
            const [left, right] = channels(first);
            add({left, right});
            const frames = cut.offsets.length - 1;
            for (let from = firstPieceFrames, size = 2 * firstPieceFrames; from < frames; from += size, size *= 2) {
                size = Math.min(size, largestPieceFrames, frames - from);
                const to = from + size;
                const until = to === frames ? bytes.length : cut.offsets[to];
                const decoded = await decodeWhole(bytes.subarray(cut.offsets[from - overlapFrames], until), rate);
                // Its sample 0 is the overlap's first; the piece starts overlapFrames frames on.
                const begin = overlapFrames * samplesPerFrame, count = startOf(to) - startOf(from);
                if (!decoded || decoded.length < begin + count) return restFromWhole();
                const [pieceLeft, pieceRight] = channels(decoded);
                if (!joins([pieceLeft, pieceRight], begin)) return restFromWhole();
                add({left: pieceLeft.subarray(begin, begin + count), right: pieceRight.subarray(begin, begin + count)});
            }
            end();
        })().catch(restFromWhole);
        // Whether the samples before `begin` in `decoded` end as the pieces so far do.
        function joins(decoded, begin) {
            const checked = checkedFrames * samplesPerFrame;
            if (last.left.length < checked) return false;
            return [last.left, last.right].every((before, channel) => {
                const tail = before.subarray(before.length - checked);
                const head = decoded[channel].subarray(begin - checked, begin);
                return tail.every((sample, i) => sample === head[i]);
            });
        }
        return state;
    }

    return {decode};
})();
