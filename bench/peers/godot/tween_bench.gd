# N sprites tweening position, scale and opacity forever, each with its own Tween, stepped as
# fast as the headless server runs. Prints the update cost per sprite per frame.
# Run: godot3-server --no-window --script tween_bench.gd -- N FRAMES
extends SceneTree

var sprites = 1000
var frames = 600
var warmup = 60
var done = 0
var started = 0

func _init():
	var args = OS.get_cmdline_args()
	var at = Array(args).find("--")
	if at >= 0 and args.size() > at + 2:
		sprites = int(args[at + 1])
		frames = int(args[at + 2])
	OS.low_processor_usage_mode = false
	# The headless server pads every frame to this long otherwise.
	OS.low_processor_usage_mode_sleep_usec = 0
	Engine.target_fps = 0
	var image = Image.new()
	image.create(64, 64, false, Image.FORMAT_RGBA8)
	image.fill(Color(1, 0.6, 0.2, 1))
	var texture = ImageTexture.new()
	texture.create_from_image(image)
	for i in range(sprites):
		var s = Sprite.new()
		s.texture = texture
		s.position = Vector2(i % 768, i % 1024)
		root.add_child(s)
		var t = Tween.new()
		s.add_child(t)
		# Move, scale, fade and back: six half-second steps, as the engine's benchmark does.
		var p = s.position
		t.interpolate_property(s, "position", p, p + Vector2(10, 0), 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0.0)
		t.interpolate_property(s, "scale", Vector2(1, 1), Vector2(1.2, 1.2), 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0.5)
		t.interpolate_property(s, "modulate:a", 1.0, 0.5, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 1.0)
		t.interpolate_property(s, "position", p + Vector2(10, 0), p, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 1.5)
		t.interpolate_property(s, "scale", Vector2(1.2, 1.2), Vector2(1, 1), 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 2.0)
		t.interpolate_property(s, "modulate:a", 0.5, 1.0, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 2.5)
		t.repeat = true
		t.start()

func _idle(delta):
	done += 1
	if done == warmup:
		started = OS.get_ticks_usec()
	elif done == warmup + frames:
		var us = OS.get_ticks_usec() - started
		print("godot3 sprites=%d frames=%d ns_per_node=%.1f" % [sprites, frames, us * 1000.0 / frames / sprites])
		quit()
	return false
