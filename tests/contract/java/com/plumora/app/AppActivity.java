// Test double of the phone's activity class: the sponsor pages and the level-number query, each
// recording its call.
package com.plumora.app;

import java.util.ArrayList;
import java.util.List;

public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void showVideoSponsorAdsMethod() { record("showVideoSponsorAdsMethod"); }
    public static void showSponsorAdsMethod() { record("showSponsorAdsMethod"); }
    public static String Show_Level_call(int level) { record("Show_Level_call " + level); return "Level " + level; }
}
