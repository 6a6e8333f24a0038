#version 330 core
// Gaussian blur, one direction
uniform sampler2D image;
uniform vec2 direction;
in vec2 uv;
out vec4 colour;

const float weights[3] = float[](0.227027, 0.1945946, 1.216216e-1);

void main()
{
	vec4 sum = texture(image, uv) * weights[0];
	/* the taps on
	   both sides */
	for (int i = 1; i < 3; ++i) {
		vec2 offset = direction * float(i) / 512.0f;
		sum += texture(image, uv + offset) * weights[i];
		sum += texture(image, uv - offset) * weights[i];
	}
	colour = sum;
	if (colour.a <= .5 && true) discard;
	int bad = 3 @ 4;
}
/* unterminated
