// The app's one activity: loads the game's native library, runs the game on a thread of its own
// at the display's frame rate, and forwards the lifecycle, the touches and the back key to the
// native API. Also the activity's static methods that the game calls (sponsor pages, the level
// query). Not compiled or run on the project's machines: see ../../../../../../README.md.
package com.plumora.app;

import android.app.Activity;
import android.os.Bundle;
import android.os.Handler;
import android.os.HandlerThread;
import android.view.Choreographer;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.SurfaceView;
import android.view.View;

import com.plumora.ads.VendrixAds;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

public final class AppActivity extends Activity implements Choreographer.FrameCallback {
    static {
        System.loadLibrary("plumora_game");
    }

    private static AppActivity current;
    private SurfaceView view;
    private HandlerThread gameThread;
    private Handler game;
    private long handle;
    private long lastFrameNanos;
    private boolean running;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        view = new SurfaceView(this);
        view.setOnTouchListener(this::onViewTouch);
        setContentView(view);
        gameThread = new HandlerThread("plumora-game");
        gameThread.start();
        game = new Handler(gameThread.getLooper());
        final File data = getFilesDir();
        final String pack = packArchive();
        // The game is created on its own thread, which from then on makes every native call.
        view.post(() -> game.post(() -> {
            handle = PlumoraNative.create(view.getWidth(), view.getHeight(), data.getAbsolutePath(), pack, null);
            running = true;
            game.post(() -> Choreographer.getInstance().postFrameCallback(this));
        }));
    }

    // The pack travels inside the APK's assets as "pack.zip"; the game's zip lookup reads a plain
    // file, so the archive is copied out once per app version into the app's own files.
    private String packArchive() {
        File out = new File(getFilesDir(), "pack-" + BuildConfig.VERSION_CODE + ".zip");
        if (out.exists()) return out.getAbsolutePath();
        File part = new File(getFilesDir(), "pack.zip.part");
        try (InputStream in = getAssets().open("pack.zip"); OutputStream o = new FileOutputStream(part)) {
            byte[] buf = new byte[1 << 16];
            for (int n; (n = in.read(buf)) > 0;) o.write(buf, 0, n);
        } catch (IOException e) {
            return out.getAbsolutePath();  // the game warns once that the pack cannot be opened
        }
        part.renameTo(out);
        return out.getAbsolutePath();
    }

    @Override
    public void doFrame(long frameTimeNanos) {
        if (!running || handle == 0) return;
        float seconds = lastFrameNanos == 0 ? 1f / 60 : (frameTimeNanos - lastFrameNanos) / 1e9f;
        lastFrameNanos = frameTimeNanos;
        if (!PlumoraNative.frame(handle, seconds)) {
            runOnUiThread(this::finish);
            return;
        }
        Choreographer.getInstance().postFrameCallback(this);
    }

    private boolean onViewTouch(View v, MotionEvent e) {
        final int phase;
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN: phase = PlumoraNative.TOUCH_BEGAN; break;
            case MotionEvent.ACTION_MOVE: phase = PlumoraNative.TOUCH_MOVED; break;
            case MotionEvent.ACTION_UP: phase = PlumoraNative.TOUCH_ENDED; break;
            case MotionEvent.ACTION_CANCEL: phase = PlumoraNative.TOUCH_CANCELLED; break;
            default: return true;  // the game follows one finger
        }
        final float x = e.getX(), y = e.getY();
        game.post(() -> PlumoraNative.touch(handle, phase, x, y));
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            game.post(() -> PlumoraNative.back(handle));
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    @Override
    public void onBackPressed() {
        // The game answers the back key itself (the exit popup); the activity never just closes.
    }

    @Override
    protected void onPause() {
        super.onPause();
        game.post(() -> {
            running = false;
            PlumoraNative.pause(handle);
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        game.post(() -> {
            if (handle == 0 || running) return;
            PlumoraNative.resume(handle);
            running = true;
            lastFrameNanos = 0;
            Choreographer.getInstance().postFrameCallback(this);
        });
    }

    @Override
    protected void onDestroy() {
        game.post(() -> {
            running = false;
            PlumoraNative.destroy(handle);
            handle = 0;
        });
        gameThread.quitSafely();
        current = null;
        super.onDestroy();
    }

    // --- static methods the game calls -------------------------------------------------------

    public static void showVideoSponsorAdsMethod() { VendrixAds.provider().showVideoSponsorPage(current); }
    public static void showSponsorAdsMethod() { VendrixAds.provider().showSponsorPage(current); }
    public static String Show_Level_call(int level) { return "Level " + level; }
}
