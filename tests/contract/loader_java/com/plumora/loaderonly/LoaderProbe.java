// A class that only an app's own class loader can see: compiled apart from the test classes and
// kept off the VM's class path, as an Android app's classes are off the system loader's.
package com.plumora.loaderonly;

public final class LoaderProbe {
    private static int calls;

    public static synchronized void poke(int by) { calls += by; }
    public static synchronized String answer() { return "probe " + calls; }
}
